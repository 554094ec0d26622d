/*
 * Takes doubles apart into significant digits and a power of ten, and turns such digits back into
 * a double or into text with a decimal comma. decimalDigits does the splitting through
 * std::to_chars, and digitsAboveRounding builds on it to drop digits that its terms could not
 * carry. generalFormat chooses between plain and exponent form, leaving the latter to
 * exponentFormat.
 */
#include "numbers/decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>
#include <system_error>

#include "numbers/conversions.h"

namespace numbers {

DecimalDigits decimalDigits(double value, int significant) {
    // The shortest form needs at most 23 characters: 17 digits, a point and an exponent such as
    // e-308.
    char buffer[32];
    const double magnitude = std::fabs(value);
    char* const end = buffer + sizeof buffer;
    const std::to_chars_result written =
        significant == kShortestDigits
            ? std::to_chars(buffer, end, magnitude, std::chars_format::scientific)
            : std::to_chars(buffer, end, magnitude, std::chars_format::scientific, significant - 1);

    // "d.ddde+XX", or "de-XX" for a single digit.
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = scientific.find('e');
    DecimalDigits number;
    number.digits += scientific[0];
    // "1.25e+02" has its e at 4 and appends "25"; in "5e-07" it is at 1, with no point to skip.
    if (e > 1) number.digits.append(scientific.substr(2, e - 2));
    while (number.digits.size() > 1 && number.digits.back() == '0') number.digits.pop_back();
    // std::from_chars takes a minus but no plus.
    const std::size_t exponentStart = scientific[e + 1] == '+' ? e + 2 : e + 1;
    std::from_chars(scientific.data() + exponentStart, written.ptr, number.exponent);
    return number;
}

std::optional<DecimalDigits> digitsAboveRounding(double value, double termsMagnitude) {
    constexpr int kTermDigits = 15;
    // The power of ten of the terms' fifteenth digit: -14 for 1,1. The difference 0,1 starts at
    // -1, so 14 digits of it are kept.
    const int lastKept = decimalDigits(termsMagnitude, kTermDigits).exponent - kTermDigits + 1;
    const int significant = decimalDigits(value, kTermDigits).exponent - lastKept + 1;
    // Must come before the call below, where a count of 0 would mean kShortestDigits.
    if (significant < 1) return std::nullopt;
    return decimalDigits(value, std::min(significant, kTermDigits));
}

double nearestDouble(bool negative, const DecimalDigits& number) {
    // The digits are written as a whole number, so the exponent shrinks to match: "15" and 7 give
    // "15e6".
    const std::string text = (negative ? "-" : "") + number.digits + "e" +
                             std::to_string(number.exponent - static_cast<int>(number.digits.size()) + 1);
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) return value;
    // std::from_chars leaves value alone when out of range, so the exponent's sign tells overflow
    // from underflow. Zero's empty digits fail to parse too and, with exponent 0, give 0.
    const double beyond = number.exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -beyond : beyond;
}

DecimalDigits scaledDigits(long long whole, int power) {
    DecimalDigits number;
    number.digits = wholeNumberToText(whole < 0 ? -whole : whole);
    // Counted before the zeros are stripped: 1500 with power 0 gives 3, then "15".
    number.exponent = static_cast<int>(number.digits.size()) - 1 + power;
    while (number.digits.size() > 1 && number.digits.back() == '0') number.digits.pop_back();
    return number;
}

std::string generalFormat(bool negative, const DecimalDigits& number) {
    const std::string& digits = number.digits;
    const int exponent = number.exponent;
    if (exponent < -5 || exponent >= 15) return exponentFormat(negative, number);
    std::string text;
    if (negative) text += '-';
    if (exponent >= 0) {
        const std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
        // Zeros fill the places past the last digit: "15" and 3 give "1500".
        for (std::size_t k = 0; k < wholeDigits; ++k) text += k < digits.size() ? digits[k] : '0';
        if (digits.size() > wholeDigits) {
            text += ',';
            text.append(digits, wholeDigits);
        }
    } else {
        text += "0,";
        // "15" and -3 give "0,0015".
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    }
    return text;
}

std::string exponentFormat(bool negative, const DecimalDigits& number) {
    const std::string& digits = number.digits;
    const int exponent = number.exponent;
    std::string text;
    if (negative) text += '-';
    text += digits[0];
    if (digits.size() > 1) {
        text += ',';
        text.append(digits, 1);
    }
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    text += wholeNumberToText(exponent < 0 ? -exponent : exponent);
    return text;
}

}  // namespace numbers
