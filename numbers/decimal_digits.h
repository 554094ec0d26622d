#pragma once

#include <optional>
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

// The digits of a sum or a difference whose terms are at most termsMagnitude
// in size, without those below the fifteenth significant digit of that
// magnitude: the terms carry fifteen, as the general number format writes
// every number, and the digits below theirs are the rounding of their binary
// form, not theirs (1,1 - 1 is 0,1, not a hair above it). Nothing when the
// whole value lies below those digits. Only for a finite, nonzero value and
// magnitude.
std::optional<DecimalDigits> digitsAboveRounding(double value, double termsMagnitude);

// The double nearest to the digits, as reading their text gives it; an
// infinity beyond the range of a double, and 0 below it.
double nearestDouble(bool negative, const DecimalDigits& number);

// The general number format of at most 15 significant digits: plain for a
// first digit from the power -5 up to 14, exponent form ("1,5E-7") outside.
std::string generalFormat(bool negative, const DecimalDigits& number);

// The exponent form of the general number format, at any power: "1,5E+7".
std::string exponentFormat(bool negative, const DecimalDigits& number);

}  // namespace numbers
