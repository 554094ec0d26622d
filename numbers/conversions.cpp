#include "numbers/conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <system_error>

#include "numbers/decimal_digits.h"

namespace numbers {

namespace {

// A halfway point between two doubles never has more than 767 significant
// digits, so beyond the first 800 a digit only matters as being zero or not.
constexpr std::size_t kMaxSignificantDigits = 800;

// A larger exponent is out of range whatever the digits before it say, and
// stopping here keeps the sum with the digit count from overflowing.
constexpr long long kExponentCap = 1'000'000'000'000'000LL;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The character at position i of a UTF-8 text, when it is one of one to three
// bytes and well formed; length 0 otherwise. Every blank lies in that range.
struct Character {
    char32_t code = 0;
    std::size_t length = 0;
};

Character characterAt(std::string_view text, std::size_t i) {
    if (i >= text.size()) return {};
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const auto continues = [&](std::size_t k) { return i + k < text.size() && (byte(k) & 0xC0) == 0x80; };
    if (byte(0) < 0x80) return {byte(0), 1};
    if (byte(0) >= 0xC2 && byte(0) < 0xE0 && continues(1))
        return {char32_t((byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu)), 2};
    if (byte(0) >= 0xE0 && byte(0) < 0xF0 && continues(1) && continues(2)) {
        const char32_t code = (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        // An overlong form is no character, so it never passes for a space.
        if (code >= 0x800) return {code, 3};
    }
    return {};
}

// Every character that Unicode calls white space.
bool isSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The format characters that take no room and move nothing: the zero-width
// ones, the marks of the writing direction, and the byte order mark. A box
// shows nothing of them, so pasted text brings them in unseen.
bool isInvisibleMark(char32_t c) {
    return c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x206A && c <= 0x206F) || c == 0xFEFF;
}

bool isReorderingMark(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Digit groups are set apart by a space or one of the Unicode spaces that
// typesetting puts there (the figure space is as wide as a digit), never by a
// tab, a line break or a wide space.
std::size_t readGroupSeparator(std::string_view text, std::size_t i) {
    const Character c = characterAt(text, i);
    const bool separates =
        c.code == 0x20 || c.code == 0xA0 || c.code == 0x2007 || c.code == 0x2009 || c.code == 0x202F;
    return separates ? c.length : 0;
}

std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (std::size_t length = blankLength(text, i)) i += length;
    return i;
}

// A group is exactly three digits: "1 0000" is the number 1 and more.
bool isDigitGroup(std::string_view text, std::size_t i) {
    return i + 3 <= text.size() && isDigit(text[i]) && isDigit(text[i + 1]) && isDigit(text[i + 2]) &&
           (i + 3 == text.size() || !isDigit(text[i + 3]));
}

// One number without a fraction bar, from position i on.
struct Decimal {
    bool found = false;
    double value = 0.0;
    bool overflow = false;
    bool underflow = false;
    bool zero = false;  // every digit is 0, unlike a value too small for a double
    std::size_t end = 0;
    bool yu = false;
    bool be = false;
};

// The number is gathered as its significant digits and a power of ten, so
// that the decimal separator and the digit groups never reach std::from_chars.
struct SignificantDigits {
    char digits[kMaxSignificantDigits + 1];
    std::size_t count = 0;
    bool droppedAny = false;
    bool droppedNonZero = false;
    bool droppedOnlyNines = true;
    bool anyDigit = false;  // zeros included
    long long scale = 0;    // the power of ten of the last digit kept

    // Leading zeros count for nothing. Beyond the first 800 digits a digit of
    // the whole part only raises the power of ten, and one of the fraction is
    // left out.
    void addWhole(char c) {
        anyDigit = true;
        if (count == 0 && c == '0') return;
        if (count < kMaxSignificantDigits) {
            digits[count++] = c;
        } else {
            ++scale;
            drop(c);
        }
    }

    void addFraction(char c) {
        anyDigit = true;
        if (count == 0 && c == '0') {
            --scale;
        } else if (count < kMaxSignificantDigits) {
            digits[count++] = c;
            --scale;
        } else {
            drop(c);
        }
    }

    // The period of a repeating decimal, written once. Repeated until the
    // first 800 digits are full, it leaves behind it an endless tail that is
    // neither zero nor a whole unit of the last digit kept, which is all the
    // rounding needs to know of it; so no more than 800 digits are ever added
    // after the period's first round, however long it is.
    void addPeriod(std::string_view period) {
        anyDigit = true;
        if (period.find_first_not_of('0') == std::string_view::npos) return;
        if (period.find_first_not_of('9') == std::string_view::npos) {
            addUnitOfLastDigitRead();
            return;
        }
        do {
            for (const char c : period) addFraction(c);
        } while (count < kMaxSignificantDigits);
        droppedAny = true;
        droppedNonZero = true;
        droppedOnlyNines = false;
    }

private:
    void drop(char c) {
        droppedAny = true;
        droppedNonZero = droppedNonZero || c != '0';
        droppedOnlyNines = droppedOnlyNines && c == '9';
    }

    // Nines without end after the digits read are one more unit of the last
    // of them: 0,4(9) is 0,5 exactly, and may be a halfway point that the
    // endless tail of another period never is.
    void addUnitOfLastDigitRead() {
        if (droppedAny && !droppedOnlyNines) {
            // The unit lands among the dropped digits and leaves them
            // nonzero without carrying into the digits kept.
            droppedNonZero = true;
            return;
        }
        droppedAny = droppedNonZero = false;
        droppedOnlyNines = true;
        std::size_t kept = count;
        while (kept > 0 && digits[kept - 1] == '9') --kept;
        scale += static_cast<long long>(count - kept);
        if (kept > 0) {
            ++digits[kept - 1];
            count = kept;
        } else {
            digits[0] = '1';
            count = 1;
        }
    }
};

// The whole part with its digit groups: only a first group of one to three
// digits can be followed by more.
std::size_t readWholePart(std::string_view text, std::size_t i, SignificantDigits& digits) {
    for (;;) {
        const std::size_t groupStart = i;
        for (; i < text.size() && isDigit(text[i]); ++i) digits.addWhole(text[i]);
        const std::size_t groupDigits = i - groupStart;
        if (groupDigits == 0 || groupDigits > 3) return i;
        const std::size_t separator = readGroupSeparator(text, i);
        if (separator == 0 || !isDigitGroup(text, i + separator)) return i;
        i += separator;
    }
}

// How many bytes the decimal separator at position i takes: '.' or ',', or
// «ю» or «б» between two digits; 0 when there is none.
std::size_t readDecimalSeparator(std::string_view text, std::size_t i, bool afterDigit, Decimal& read) {
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) return 1;
    if (!afterDigit || i + 2 >= text.size() || !isDigit(text[i + 2])) return 0;
    read.yu = text.substr(i, 2) == kYu;
    read.be = text.substr(i, 2) == kBe;
    return read.yu || read.be ? 2 : 0;
}

std::size_t readFraction(std::string_view text, std::size_t i, SignificantDigits& digits) {
    for (; i < text.size() && isDigit(text[i]); ++i) digits.addFraction(text[i]);
    return i;
}

// How many bytes the period of a repeating decimal at position i takes: one
// or more digits in parentheses, as a school writes 0,(3) for 1/3; 0 when
// there is none. Anything else after the parenthesis, an unclosed one too, is
// not part of the number.
std::size_t readPeriod(std::string_view text, std::size_t i, SignificantDigits& digits) {
    if (i >= text.size() || text[i] != '(') return 0;
    std::size_t close = i + 1;
    while (close < text.size() && isDigit(text[close])) ++close;
    if (close == i + 1 || close >= text.size() || text[close] != ')') return 0;
    digits.addPeriod(text.substr(i + 1, close - i - 1));
    return close + 1 - i;
}

// Adds the exponent at position i to the scale and returns where it ends.
// "1e" and "1e+" are still the number 1: an exponent without digits is not
// part of the number.
std::size_t readExponent(std::string_view text, std::size_t i, long long& scale) {
    if (i >= text.size() || (text[i] != 'e' && text[i] != 'E')) return i;
    std::size_t j = i + 1;
    bool negative = false;
    j += signLength(text, j, negative);
    if (j >= text.size() || !isDigit(text[j])) return i;
    long long exponent = 0;
    for (; j < text.size() && isDigit(text[j]); ++j) {
        if (exponent < kExponentCap) exponent = exponent * 10 + (text[j] - '0');
    }
    scale += negative ? -exponent : exponent;
    return j;
}

// The double nearest to the digits and their scale, once the leading
// exponent is near the range of a double.
void convertNearRange(const SignificantDigits& digits, long long leadingExponent, bool negative,
                      Decimal& read) {
    char buffer[kMaxSignificantDigits + 32];
    char* out = std::copy_n(digits.digits, digits.count, buffer);
    *out++ = 'e';
    out = std::to_chars(out, buffer + sizeof buffer, digits.scale).ptr;

    // Out of range, libstdc++ leaves the value as it was; the leading
    // exponent tells which end of the range the number lies beyond.
    double magnitude = 0.0;
    if (std::from_chars(buffer, out, magnitude, std::chars_format::scientific).ec == std::errc()) {
        read.value = negative ? -magnitude : magnitude;
    } else if (leadingExponent > 0) {
        read.overflow = true;
    } else {
        read.underflow = true;
    }
}

// The double nearest to the digits times ten to the power of the scale.
void setValue(SignificantDigits& digits, bool negative, Decimal& read) {
    read.value = negative ? -0.0 : 0.0;
    if (digits.count == 0) {
        read.zero = true;
        return;
    }
    // A nonzero digit dropped beyond the first 800 moves the number off a
    // halfway point it may seem to lie on, as a final 1 does.
    if (digits.droppedNonZero) {
        digits.digits[digits.count++] = '1';
        --digits.scale;
    }

    // Numbers far outside the range are settled here, so that std::from_chars
    // only ever sees a short exponent.
    const long long leadingExponent = digits.scale + static_cast<long long>(digits.count) - 1;
    if (leadingExponent > 310)
        read.overflow = true;
    else if (leadingExponent < -400)
        read.underflow = true;
    else
        convertNearRange(digits, leadingExponent, negative, read);
}

Decimal readDecimal(std::string_view text, std::size_t i) {
    i = skipBlanks(text, i);
    bool negative = false;
    i += signLength(text, i, negative);

    SignificantDigits digits;
    i = readWholePart(text, i, digits);
    Decimal read;
    const std::size_t separator = readDecimalSeparator(text, i, digits.anyDigit, read);
    std::size_t period = 0;
    if (separator > 0) {
        i = readFraction(text, i + separator, digits);
        period = readPeriod(text, i, digits);
    }
    if (!digits.anyDigit) return {};
    read.found = true;
    // A school never writes an exponent after a period, so an «e» there is
    // left for the box's note to point at.
    read.end = period > 0 ? i + period : readExponent(text, i, digits.scale);
    setValue(digits, negative, read);
    return read;
}

}  // namespace

std::size_t signLength(std::string_view text, std::size_t i, bool& negative) {
    if (i >= text.size()) return 0;
    if (text[i] == '+') {
        negative = false;
        return 1;
    }
    if (text[i] == '-') {
        negative = true;
        return 1;
    }
    // U+2212 is the true minus; U+2013, the en dash, is the one that word
    // processors put in its place.
    if (text.substr(i, 3) == "\xE2\x88\x92" || text.substr(i, 3) == "\xE2\x80\x93") {
        negative = true;
        return 3;
    }
    return 0;
}

std::size_t blankLength(std::string_view text, std::size_t i) {
    const Character c = characterAt(text, i);
    return c.length > 0 && (isSpace(c.code) || isInvisibleMark(c.code)) ? c.length : 0;
}

std::size_t reorderingMarkLength(std::string_view text, std::size_t i) {
    const Character c = characterAt(text, i);
    return c.length > 0 && isReorderingMark(c.code) ? c.length : 0;
}

std::size_t firstReorderingMark(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (reorderingMarkLength(text, i) > 0) return i;
    return std::string_view::npos;
}

TextNumber textToNumber(std::string_view text) {
    const Decimal numerator = readDecimal(text, 0);
    if (!numerator.found) return {};

    const std::size_t bar = skipBlanks(text, numerator.end);
    const Decimal denominator =
        bar < text.size() && text[bar] == '/' ? readDecimal(text, bar + 1) : Decimal{};
    if (!denominator.found) {
        TextNumber number;
        number.value = numerator.overflow ? 0.0 : numerator.value;
        number.overflow = numerator.overflow;
        number.underflow = numerator.underflow;
        number.length = numerator.end;
        number.yuAsSeparator = numerator.yu;
        number.beAsSeparator = numerator.be;
        return number;
    }

    TextNumber number;
    number.length = denominator.end;
    number.yuAsSeparator = numerator.yu || denominator.yu;
    number.beAsSeparator = numerator.be || denominator.be;
    // Each part is read as a number of its own, so a denominator too small
    // for a double is the 0 that it reads as.
    if (denominator.zero || denominator.underflow) {
        number.divisionByZero = true;
        return number;
    }
    if (numerator.overflow || denominator.overflow) {
        number.overflow = true;
        return number;
    }
    const double quotient = numerator.value / denominator.value;
    if (std::isinf(quotient)) {
        number.overflow = true;
        return number;
    }
    number.value = quotient;
    number.underflow = numerator.underflow || (quotient == 0.0 && numerator.value != 0.0);
    return number;
}

std::string wholeNumberToText(long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// An infinity or a NaN here is the caller's mistake; it is written "0" so that
// a label never shows a word the pupil cannot read as a number.
std::string doubleToText(double value) {
    if (!std::isfinite(value) || value == 0.0) return "0";
    // Rounding to 15 digits first lets 999999999999999.9 become 1E+15 rather
    // than a plain number with sixteen digits.
    return generalFormat(value < 0, decimalDigits(value, 15));
}

// An infinity or a NaN is the caller's mistake as well; it is written as zero
// in the pattern's own form.
std::string formatNumber(double value, std::string_view pattern) {
    const bool validPattern = pattern == "0" || (pattern.size() >= 3 && pattern.substr(0, 2) == "0." &&
                                                 pattern.find_first_not_of('0', 2) == std::string_view::npos);
    if (!validPattern)
        throw std::invalid_argument("Неподдерживаемый шаблон числа: \"" + std::string(pattern) + "\"");
    const long long decimals = pattern.size() == 1 ? 0 : static_cast<long long>(pattern.size()) - 2;

    // A pupil rounds the number as it is written, so 0.15 goes up to 0.2 even
    // though the double lies just below it: the rounding works on the
    // shortest decimal form that reads back as the same double.
    DecimalDigits shortest;
    if (std::isfinite(value) && value != 0.0) shortest = decimalDigits(value, kShortestDigits);
    std::string& digits = shortest.digits;
    long long exponent = shortest.exponent;

    // digits[k] stands for the power of ten exponent - k; the last place kept
    // is the power -decimals.
    const long long kept = exponent + 1 + decimals;
    if (kept < 0) {
        digits.clear();
    } else if (static_cast<std::size_t>(kept) < digits.size()) {
        const bool roundUp = digits[static_cast<std::size_t>(kept)] >= '5';
        digits.resize(static_cast<std::size_t>(kept));
        if (roundUp) {
            std::size_t k = digits.size();
            while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
            if (k > 0) {
                ++digits[k - 1];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }

    const auto digitAt = [&](long long power) {
        const long long k = exponent - power;
        return k >= 0 && k < static_cast<long long>(digits.size()) ? digits[static_cast<std::size_t>(k)]
                                                                   : '0';
    };

    std::string text;
    if (value < 0 && digits.find_first_not_of('0') != std::string::npos) text += '-';
    for (long long power = exponent > 0 ? exponent : 0; power >= 0; --power) text += digitAt(power);
    if (decimals > 0) {
        text += ',';
        for (long long power = -1; power >= -decimals; --power) text += digitAt(power);
    }
    return text;
}

}  // namespace numbers
