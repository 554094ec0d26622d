// Any bytes as the text of an entry box: the number read is finite or the
// overflow is reported, the decimal comma reads as the point does, signs (the
// three minus signs alike) and blanks before and after behave as written, the
// text up to the end of the number reads as the whole text does, a fraction
// reads exactly as its numerator divided by its denominator, each part as it
// reads alone, digit groups and «ю»/«б» for the separator change nothing, a
// repeating decimal's period written out once more reads the same, and a
// plain C-style decimal number reads exactly as the C library reads it, its
// underflow to 0 told; a control that turns the text round ends the number
// before it, and its note shows it.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/check.h"
#include "numbers/conversions.h"
#include "numbers/reading_note.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The whole text is blanks, a sign, digits with a decimal point and an
// optional exponent, and nothing else: what strtod reads the same way.
bool isPlainDecimal(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        return i - start;
    };
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissaDigits = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

// Every blank there is, spaces and invisible marks, in UTF-8.
constexpr std::string_view kBlanks[] = {
    "\t", "\n", "\v", "\f", "\r", " ", "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
    "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF",
    "\xE2\x81\x9F", "\xE3\x80\x80",
    // The invisible marks.
    "\xD8\x9C", "\xE1\xA0\x8E", "\xE2\x80\x8B", "\xE2\x80\x8C", "\xE2\x80\x8D", "\xE2\x80\x8E",
    "\xE2\x80\x8F", "\xE2\x81\xA0", "\xE2\x81\xA1", "\xE2\x81\xA2", "\xE2\x81\xA3", "\xE2\x81\xA4",
    "\xE2\x81\xAA", "\xE2\x81\xAB", "\xE2\x81\xAC", "\xE2\x81\xAD", "\xE2\x81\xAE", "\xE2\x81\xAF",
    "\xEF\xBB\xBF"};
constexpr std::size_t kBlankCount = sizeof kBlanks / sizeof kBlanks[0];

// The embeddings, overrides, isolates and their ends, which turn the order in
// which a box shows its text round: U+202A to U+202E, U+2066 to U+2069.
constexpr std::string_view kReorderingMarks[] = {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC",
                                                 "\xE2\x80\xAD", "\xE2\x80\xAE", "\xE2\x81\xA6",
                                                 "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9"};
constexpr std::size_t kReorderingMarkCount = sizeof kReorderingMarks / sizeof kReorderingMarks[0];

// A run of blanks that the input picks, so that over the run every blank is
// met before and after every kind of text.
std::string someBlanks(std::string_view text, std::size_t salt) {
    std::size_t pick = salt;
    for (const char c : text) pick = pick * 31 + static_cast<unsigned char>(c);
    std::string blanks;
    for (std::size_t k = 0; k < 1 + pick % 3; ++k) blanks += kBlanks[(pick / 3 + k * 7) % kBlankCount];
    return blanks;
}

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The same number, found the same distance after the start of the text.
bool sameReading(const numbers::TextNumber& a, const numbers::TextNumber& b, std::size_t shift = 0) {
    const bool refused = a.overflow || a.divisionByZero;
    return a.overflow == b.overflow && a.divisionByZero == b.divisionByZero && a.underflow == b.underflow &&
           (refused || sameBits(a.value, b.value)) && a.length == (b.length == 0 ? 0 : b.length + shift) &&
           a.yuAsSeparator == b.yuAsSeparator && a.beAsSeparator == b.beAsSeparator;
}

std::string reading(const numbers::TextNumber& number) {
    std::string text = number.overflow         ? std::string("overflow")
                       : number.divisionByZero ? std::string("division by zero")
                                               : fuzz::exact(number.value);
    if (number.underflow) text += " from below every double";
    text += " in " + std::to_string(number.length) + " bytes";
    if (number.yuAsSeparator) text += ", yu";
    if (number.beAsSeparator) text += ", be";
    return text;
}

bool allBlank(std::string_view text) {
    std::size_t i = 0;
    while (std::size_t length = numbers::blankLength(text, i)) i += length;
    return i == text.size();
}

// Up to the first '/' the text holds a numerator with nothing but blanks
// after it, and after the '/' a denominator begins: then the whole text is
// that fraction. Otherwise the '/' and what follows it are not part of it.
void checkFraction(std::string_view text, const numbers::TextNumber& number, const std::string& where) {
    const std::size_t bar = text.find('/');
    if (bar == std::string_view::npos) return;
    const std::string_view before = text.substr(0, bar);
    const numbers::TextNumber numerator = numbers::textToNumber(before);
    const std::string_view after = text.substr(bar + 1);
    const numbers::TextNumber denominator = numbers::textToNumber(after.substr(0, after.find('/')));
    const bool fraction =
        numerator.length > 0 && allBlank(before.substr(numerator.length)) && denominator.length > 0;
    if (!fraction) {
        FUZZ_CHECK(sameReading(number, numerator), where + ", the part before the bar " + reading(numerator));
        return;
    }

    const std::string parts =
        where + ", numerator " + reading(numerator) + ", denominator " + reading(denominator);
    FUZZ_CHECK(number.length == bar + 1 + denominator.length, parts);
    FUZZ_CHECK(number.yuAsSeparator == (numerator.yuAsSeparator || denominator.yuAsSeparator), parts);
    FUZZ_CHECK(number.beAsSeparator == (numerator.beAsSeparator || denominator.beAsSeparator), parts);
    if (denominator.value == 0 && !denominator.overflow) {
        // A zero, or a denominator too small for a double, which reads 0.
        FUZZ_CHECK(number.divisionByZero && !number.overflow, parts);
    } else if (denominator.overflow || numerator.overflow) {
        FUZZ_CHECK(number.overflow && !number.divisionByZero, parts);
    } else {
        const double quotient = numerator.value / denominator.value;
        FUZZ_CHECK(!number.divisionByZero && number.overflow == std::isinf(quotient), parts);
        if (!number.overflow) {
            FUZZ_CHECK(sameBits(number.value, quotient), parts);
            FUZZ_CHECK(number.underflow == (numerator.underflow || (quotient == 0 && numerator.value != 0)),
                       parts);
        }
    }
}

// Whatever is pasted, the number drawn is the one the box and its note show:
// a text that holds a control turning it round reads as the text cut before
// the first one, and has a note that shows every control it quotes by a
// visible stand-in. A control put before the text leaves no number, and one
// put right after the number leaves it as it was.
void checkReorderingMarks(std::string_view text, const numbers::TextNumber& number,
                          const std::string& where) {
    std::size_t first = std::string_view::npos;
    for (const std::string_view mark : kReorderingMarks) first = std::min(first, text.find(mark));
    if (first != std::string_view::npos) {
        const numbers::TextNumber cut = numbers::textToNumber(text.substr(0, first));
        FUZZ_CHECK(sameReading(number, cut), where + ", cut before the control " + reading(cut));
        if (!number.overflow && !number.divisionByZero) {
            const std::string note = numbers::readingNote(text, number);
            FUZZ_CHECK(!note.empty(), where + ", no note");
            for (const std::string_view mark : kReorderingMarks)
                FUZZ_CHECK(note.find(mark) == std::string::npos, where + ", the note " + fuzz::quoted(note));
        }
    }

    const std::string_view mark = kReorderingMarks[text.size() % kReorderingMarkCount];
    const numbers::TextNumber after = numbers::textToNumber(std::string(mark) + std::string(text));
    FUZZ_CHECK(after.length == 0 && after.value == 0 && !after.overflow && !after.divisionByZero,
               where + ", after " + fuzz::quoted(mark) + " " + reading(after));
    const std::string ended = std::string(text.substr(0, number.length)) + std::string(mark) +
                              std::string(text.substr(number.length));
    const numbers::TextNumber before = numbers::textToNumber(ended);
    FUZZ_CHECK(sameReading(before, number), where + ", as " + fuzz::quoted(ended) + " " + reading(before));
}

// Where the whole part of a plain decimal number lies.
std::pair<std::size_t, std::size_t> wholeDigits(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) ++start;
    std::size_t end = start;
    while (end < text.size() && isDigit(text[end])) ++end;
    return {start, end};
}

// The whole part of a plain decimal number set in groups of three, with the
// separator the input picks, reads as the number does, and wholly.
void checkDigitGroups(std::string_view text, const numbers::TextNumber& number, const std::string& where) {
    static const char* const separators[] = {" ", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89", "\xE2\x80\x87"};
    const auto [start, end] = wholeDigits(text);
    if (end - start < 4) return;
    const char* separator = separators[text.size() % 5];
    std::string grouped(text.substr(0, start));
    for (std::size_t i = start; i < end; ++i) {
        if (i > start && (end - i) % 3 == 0) grouped += separator;
        grouped += text[i];
    }
    grouped += text.substr(end);
    const numbers::TextNumber read = numbers::textToNumber(grouped);
    FUZZ_CHECK(sameReading(read, number, grouped.size() - text.size()),
               where + ", grouped " + fuzz::quoted(grouped) + " " + reading(read));

    // One separator that does not stand between groups of three ends the
    // number before it.
    const std::size_t at = start + 1 + text.size() % (end - start - 1);
    if (at - start <= 3 && end - at == 3) return;
    const std::string split = std::string(text.substr(0, at)) + separator + std::string(text.substr(at));
    const numbers::TextNumber stopped = numbers::textToNumber(split);
    FUZZ_CHECK(sameReading(stopped, numbers::textToNumber(text.substr(0, at))),
               where + ", split " + fuzz::quoted(split) + " " + reading(stopped));
}

// The point between two digits of a plain decimal number typed as «ю» or «б»
// reads as the point does.
void checkLayoutSlip(std::string_view text, const numbers::TextNumber& number, const std::string& where) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point == 0 || point + 1 == text.size() ||
        !isDigit(text[point - 1]) || !isDigit(text[point + 1]))
        return;
    const bool yu = text.size() % 2 == 0;
    const std::string slipped = std::string(text.substr(0, point)) + (yu ? "\xD1\x8E" : "\xD0\xB1") +
                                std::string(text.substr(point + 1));
    const numbers::TextNumber read = numbers::textToNumber(slipped);
    FUZZ_CHECK(read.overflow == number.overflow && (number.overflow || sameBits(read.value, number.value)) &&
                   read.length == number.length + 1 && read.yuAsSeparator == yu && read.beAsSeparator == !yu,
               where + ", as " + fuzz::quoted(slipped) + " " + reading(read));
}

// Every '-' of a plain decimal number, the exponent's too, written as U+2212
// or as the en dash, reads as the '-' does.
void checkMinusSigns(std::string_view text, const numbers::TextNumber& number, const std::string& where) {
    const std::size_t signs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '-'));
    if (signs == 0) return;
    const std::string_view minus = text.size() % 2 == 0 ? "\xE2\x88\x92" : "\xE2\x80\x93";
    std::string written;
    for (const char c : text) {
        if (c == '-')
            written += minus;
        else
            written += c;
    }
    const numbers::TextNumber read = numbers::textToNumber(written);
    FUZZ_CHECK(sameReading(read, number, 2 * signs),
               where + ", as " + fuzz::quoted(written) + " " + reading(read));
}

// Whether the digits before the exponent of a plain decimal number are all 0.
bool zeroMantissa(std::string_view text) {
    const std::size_t exponent = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exponent);
    return mantissa.find_first_of("123456789") == std::string_view::npos;
}

// A number that ends at a closing parenthesis ends with the period of a
// repeating decimal. Written out once more before the parentheses, or twice
// within them, the period stands for the same endless decimal, which reads
// the same. Its digits written once without the parentheses are no more in
// size, and those digits followed by a period of nines, one more unit of the
// last of them, no less.
void checkPeriod(std::string_view text, const numbers::TextNumber& number, const std::string& where) {
    const std::string_view read = text.substr(0, number.length);
    if (read.empty() || read.back() != ')' || read.find('/') != std::string_view::npos) return;
    const std::size_t open = read.rfind('(');
    const std::string before(read.substr(0, open));
    const std::string period(read.substr(open + 1, read.size() - open - 2));

    for (const std::string& same :
         {before + period + "(" + period + ")", before + "(" + period + period + ")"}) {
        const numbers::TextNumber again = numbers::textToNumber(same);
        FUZZ_CHECK(sameReading(again, number, period.size()),
                   where + ", as " + fuzz::quoted(same) + " " + reading(again));
    }

    const numbers::TextNumber once = numbers::textToNumber(before + period);
    const numbers::TextNumber nines = numbers::textToNumber(before + period + "(9)");
    const std::string bounds = where + ", written once " + reading(once) + ", with nines " + reading(nines);
    FUZZ_CHECK(!once.overflow || number.overflow, bounds);
    FUZZ_CHECK(!number.overflow || nines.overflow, bounds);
    if (!nines.overflow)
        FUZZ_CHECK(std::fabs(once.value) <= std::fabs(number.value) &&
                       std::fabs(number.value) <= std::fabs(nines.value),
                   bounds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const numbers::TextNumber number = numbers::textToNumber(text);
    const std::string where = "text " + fuzz::quoted(text) + " read " + reading(number);

    FUZZ_CHECK(std::isfinite(number.value), where);
    FUZZ_CHECK(number.length <= text.size(), where);
    if (number.length == 0)
        FUZZ_CHECK(number.value == 0 && !number.overflow && !number.divisionByZero && !number.underflow,
                   where + ", no number");
    if (number.underflow)
        FUZZ_CHECK(number.value == 0 && !number.overflow && !number.divisionByZero, where + ", too small");

    // Reading stops at the end of the number: what follows changes nothing.
    const numbers::TextNumber taken = numbers::textToNumber(text.substr(0, number.length));
    FUZZ_CHECK(sameReading(taken, number), where + ", the number alone " + reading(taken));

    std::string dotted(text);
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    const numbers::TextNumber withDots = numbers::textToNumber(dotted);
    FUZZ_CHECK(sameReading(withDots, number), where + ", with points for commas " + reading(withDots));

    for (const std::string& blanks : {std::string(" \t"), someBlanks(text, 1), someBlanks(text, 2)}) {
        const numbers::TextNumber afterBlanks = numbers::textToNumber(blanks + std::string(text));
        FUZZ_CHECK(sameReading(afterBlanks, number, blanks.size()),
                   where + ", after blanks " + fuzz::quoted(blanks) + " " + reading(afterBlanks));
    }
    // Nothing that follows a text's blanks can join them to the number.
    const std::string trailing = someBlanks(text, 3);
    const numbers::TextNumber beforeBlanks = numbers::textToNumber(std::string(text) + trailing);
    FUZZ_CHECK(sameReading(beforeBlanks, number),
               where + ", before blanks " + fuzz::quoted(trailing) + " " + reading(beforeBlanks));

    // A sign goes only in front of the digits or the separator; a text that
    // already starts with one would read as two signs.
    if (!text.empty() && (isDigit(text[0]) || text[0] == '.' || text[0] == ',')) {
        const numbers::TextNumber plus = numbers::textToNumber("+" + std::string(text));
        FUZZ_CHECK(sameReading(plus, number, 1), where + ", with + " + reading(plus));
        const numbers::TextNumber minus = numbers::textToNumber("-" + std::string(text));
        FUZZ_CHECK(minus.overflow == number.overflow && minus.divisionByZero == number.divisionByZero &&
                       (number.overflow || minus.value == -number.value) &&
                       minus.length == (number.length == 0 ? 0 : number.length + 1),
                   where + ", with - " + reading(minus));
        const numbers::TextNumber minusSign = numbers::textToNumber("\xE2\x88\x92" + std::string(text));
        FUZZ_CHECK(sameReading(minusSign, minus, 2), where + ", with U+2212 " + reading(minusSign));
        const numbers::TextNumber enDash = numbers::textToNumber("\xE2\x80\x93" + std::string(text));
        FUZZ_CHECK(sameReading(enDash, minus, 2), where + ", with an en dash " + reading(enDash));
    }

    checkFraction(text, number, where);
    checkPeriod(text, number, where);
    checkReorderingMarks(text, number, where);

    // The fuzzer never sets a locale, so strtod reads in the C locale here.
    if (isPlainDecimal(text)) {
        const std::string terminated(text);
        char* end = nullptr;
        const double expected = std::strtod(terminated.c_str(), &end);
        FUZZ_CHECK(end == terminated.c_str() + terminated.size(), where + ", strtod stopped early");
        if (std::isinf(expected))
            FUZZ_CHECK(number.overflow, where + ", strtod " + fuzz::exact(expected));
        else
            FUZZ_CHECK(!number.overflow && number.value == expected,
                       where + ", strtod " + fuzz::exact(expected));
        FUZZ_CHECK(number.underflow == (expected == 0 && !zeroMantissa(text)),
                   where + ", strtod " + fuzz::exact(expected));
        FUZZ_CHECK(number.length == text.size(), where + ", not read to its end");
        checkDigitGroups(text, number, where);
        checkLayoutSlip(text, number, where);
        checkMinusSigns(text, number, where);
    }
    return 0;
}
