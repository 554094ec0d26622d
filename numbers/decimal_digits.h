#pragma once

#include <string>

// The decimal digits of a number, apart from the text they are written in.
namespace numbers {

// A number's significant digits, without trailing zeros, and the power of
// ten of the first; no digits for zero.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// Passed as the number of significant digits, asks for the fewest that read
// back as the same double.
constexpr int kShortestDigits = 0;

// The digits of a finite, nonzero value's magnitude, as std::to_chars writes
// them: rounded to the given number of significant digits, a tie to the even
// digit, or the shortest.
DecimalDigits decimalDigits(double value, int significant);

// The digits of a whole number times a power of ten, exactly: 15 and 6 are
// "15" and 7. Only for a whole number that is not zero.
DecimalDigits scaledDigits(long long whole, int power);

// The general number format of at most 15 significant digits: plain for a
// first digit from the power -5 up to 14, exponent form ("1,5E-7") outside.
std::string generalFormat(bool negative, const DecimalDigits& number);

// The exponent form of the general number format, at any power: "1,5E+7".
std::string exponentFormat(bool negative, const DecimalDigits& number);

}  // namespace numbers
