// Any finite double, from the input's first eight bytes: doubleToText and
// formatNumber with "0.0" write a number in their own form that reads back
// through textToNumber, wholly, as close to the value as their digits allow.
// With the next eight bytes as a denominator, quotientToText writes the
// quotient in doubleToText's form, as close to it as the digits allow, where
// a double holds it and where it does not.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "numbers/conversions.h"
#include "numbers/quotient_text.h"
#include "tests/numbers/number_check.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i])) ++i;
    return i;
}

// The text as the C library reads it, with the point for the comma, in a
// precision well beyond a double's, so that the rounding of the digits is
// measured apart from the rounding to a double.
long double writtenValue(const std::string& text) {
    std::string dotted = text;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    return std::strtold(dotted.c_str(), nullptr);
}

// The general number format of a nonzero value that a long double holds to
// within a unit in its last place; returns what the text says.
long double checkGeneralFormat(const std::string& text, long double value, const std::string& where) {
    // -?D+(,D+)?(E[+-]D+)? with at most 15 significant digits and no
    // trailing zero after the comma.
    const std::string_view form(text);
    const bool negative = !form.empty() && form[0] == '-';
    FUZZ_CHECK(negative == (value < 0), where + ": the sign");
    std::size_t i = negative ? 1 : 0;
    const std::size_t wholeStart = i;
    i = skipDigits(form, i);
    const std::string_view whole = form.substr(wholeStart, i - wholeStart);
    FUZZ_CHECK(!whole.empty() && (whole.size() == 1 || whole[0] != '0'), where + ": the whole part");
    std::string_view fraction;
    if (i < form.size() && form[i] == ',') {
        const std::size_t fractionStart = ++i;
        i = skipDigits(form, i);
        fraction = form.substr(fractionStart, i - fractionStart);
        FUZZ_CHECK(!fraction.empty() && fraction.back() != '0', where + ": the fraction");
    }
    const bool exponentForm = i < form.size() && form[i] == 'E';
    if (exponentForm) {
        ++i;
        FUZZ_CHECK(i < form.size() && (form[i] == '+' || form[i] == '-'), where + ": the exponent's sign");
        const std::size_t exponentStart = ++i;
        i = skipDigits(form, i);
        FUZZ_CHECK(i > exponentStart, where + ": the exponent's digits");
        FUZZ_CHECK(whole.size() == 1 && whole[0] != '0', where + ": the mantissa");
    }
    FUZZ_CHECK(i == form.size(), where + ": something after the number");
    std::string significant = std::string(whole) + std::string(fraction);
    significant.erase(0, std::min(significant.find_first_not_of('0'), significant.size()));
    FUZZ_CHECK(!significant.empty() && significant.size() <= 15, where + ": the significant digits");

    // Fifteen significant digits are rounded to within half a unit of the
    // 15th: 0.5 × 10^(e − 14) for a value between 10^e and 10^(e + 1), which
    // a carry up to 10^(e + 1) keeps. Read into a long double the digits are
    // off by up to 2^-64 × 10^(e + 1), about 1e-4 of that half unit, and so
    // may the value be.
    const long double written = writtenValue(text);
    const long double halfDigit = 0.5L * std::pow(10.0L, decimalExponent(value) - 14);
    const long double digitError = std::fabs(written - value);
    FUZZ_CHECK(digitError <= halfDigit * (1 + 1e-3L), where + ": the digits are " + fuzz::exact(digitError) +
                                                          " off, more than " + fuzz::exact(halfDigit));

    const long double magnitude = std::fabs(written);
    FUZZ_CHECK(exponentForm == (magnitude < 1e-5L || magnitude >= 1e15L), where + ": plain or exponent form");
    return written;
}

void checkDoubleToText(double value) {
    const std::string text = numbers::doubleToText(value);
    const std::string where = fuzz::exact(value) + " written " + fuzz::quoted(text);
    if (value == 0) {
        FUZZ_CHECK(text == "0", where);
        return;
    }
    const long double written = checkGeneralFormat(text, value, where);

    // The digits of a value at the very top of the range may round beyond
    // the largest double, and then the text reads as too large, rightly.
    const numbers::TextNumber back = numbers::textToNumber(text);
    FUZZ_CHECK(back.length == text.size(), where + " reads back only in part");
    if (back.overflow) {
        FUZZ_CHECK(std::fabs(written) > static_cast<long double>(DBL_MAX),
                   where + " reads back as too large");
        return;
    }
    // Reading the digits back adds at most the rounding to the nearest
    // double, half a unit in the last place of a double up to twice the value's.
    const long double halfDigit = 0.5L * std::pow(10.0L, decimalExponent(value) - 14);
    const long double error =
        std::fabs(static_cast<long double>(back.value) - static_cast<long double>(value));
    FUZZ_CHECK(error <= halfDigit * (1 + 1e-12L) + unitInLastPlace(value),
               where + " reads back as " + fuzz::exact(back.value));
}

// A long double holds the quotient of any two doubles to within half a unit
// in its last place.
void checkQuotientToText(double numerator, double denominator) {
    const std::string text = numbers::quotientToText(numerator, denominator);
    const std::string where =
        fuzz::exact(numerator) + " / " + fuzz::exact(denominator) + " written " + fuzz::quoted(text);
    if (numerator == 0 || denominator == 0 || !std::isfinite(denominator)) {
        FUZZ_CHECK(text == "0", where);
        return;
    }
    checkGeneralFormat(text, static_cast<long double>(numerator) / denominator, where);
}

void checkFormatNumber(double value) {
    const std::string text = numbers::formatNumber(value, "0.0");
    const std::string where = fuzz::exact(value) + " formatted " + fuzz::quoted(text);

    // -?D+,D with no leading zero and no negative zero.
    const std::string_view form(text);
    const bool negative = !form.empty() && form[0] == '-';
    const std::size_t wholeStart = negative ? 1 : 0;
    const std::size_t comma = skipDigits(form, wholeStart);
    FUZZ_CHECK(
        comma > wholeStart && comma + 2 == form.size() && form[comma] == ',' && isDigit(form[comma + 1]),
        where + ": the form");
    FUZZ_CHECK(comma == wholeStart + 1 || form[wholeStart] != '0', where + ": a leading zero");
    const bool allZero = form.find_first_not_of("0,", wholeStart) == std::string_view::npos;
    FUZZ_CHECK(negative == (value < 0 && !allZero), where + ": the sign");

    // The rounding to one decimal moves the shortest decimal form by at most
    // 0.05, and that form and the reading back each lie within half a unit
    // in the last place of their doubles.
    const numbers::TextNumber back = numbers::textToNumber(text);
    FUZZ_CHECK(!back.overflow, where + " reads back as too large");
    FUZZ_CHECK(back.length == text.size(), where + " reads back only in part");
    const long double error =
        std::fabs(static_cast<long double>(back.value) - static_cast<long double>(value));
    const long double bound = 0.05L + unitInLastPlace(value) + unitInLastPlace(back.value);
    FUZZ_CHECK(error <= bound, where + " reads back as " + fuzz::exact(back.value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, std::min(size, sizeof bits));
    const double value = std::bit_cast<double>(bits);
    if (!std::isfinite(value)) return 0;
    checkDoubleToText(value);
    checkFormatNumber(value);
    if (size >= 2 * sizeof bits) {
        std::memcpy(&bits, data + sizeof bits, sizeof bits);
        checkQuotientToText(value, std::bit_cast<double>(bits));
    }
    return 0;
}
