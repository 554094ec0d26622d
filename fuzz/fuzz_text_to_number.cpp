// Any bytes as the text of an entry box: the number read is finite or the
// overflow is reported, the decimal comma reads as the point does, signs and
// leading blanks behave as written, and a plain C-style decimal number reads
// exactly as the C library reads it.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "ui/conversions.h"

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

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameReading(const ui::TextNumber& a, const ui::TextNumber& b) {
    return a.overflow == b.overflow && (a.overflow || sameBits(a.value, b.value));
}

std::string reading(const ui::TextNumber& number) {
    return number.overflow ? std::string("overflow") : fuzz::exact(number.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ui::TextNumber number = ui::textToNumber(text);
    const std::string where = "text " + fuzz::quoted(text) + " read " + reading(number);

    FUZZ_CHECK(std::isfinite(number.value), where);

    std::string dotted(text);
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    const ui::TextNumber withDots = ui::textToNumber(dotted);
    FUZZ_CHECK(sameReading(withDots, number), where + ", with points for commas " + reading(withDots));

    const ui::TextNumber afterBlanks = ui::textToNumber(" \t" + std::string(text));
    FUZZ_CHECK(sameReading(afterBlanks, number), where + ", after blanks " + reading(afterBlanks));

    // A sign goes only in front of the digits or the separator; a text that
    // already starts with one would read as two signs.
    if (!text.empty() && (isDigit(text[0]) || text[0] == '.' || text[0] == ',')) {
        const ui::TextNumber plus = ui::textToNumber("+" + std::string(text));
        FUZZ_CHECK(sameReading(plus, number), where + ", with + " + reading(plus));
        const ui::TextNumber minus = ui::textToNumber("-" + std::string(text));
        FUZZ_CHECK(minus.overflow == number.overflow && (number.overflow || minus.value == -number.value),
                   where + ", with - " + reading(minus));
        const ui::TextNumber minusSign = ui::textToNumber("\xE2\x88\x92" + std::string(text));
        FUZZ_CHECK(sameReading(minusSign, minus), where + ", with U+2212 " + reading(minusSign));
    }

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
    }
    return 0;
}
