#pragma once

#include <string>
#include <string_view>

// The run time's value conversions. They know nothing of widgets, so that they
// build and are tested (and fuzzed) on their own.
namespace ui {

// What textToNumber read: the number at the start of a text, or the word that
// the number lies beyond the range of a double.
struct TextNumber {
    double value = 0.0;
    bool overflow = false;
};

// Reads the number at the start of a UTF-8 text: leading blanks, an optional
// sign (+, - or U+2212), digits with '.' or ',' as the decimal separator, an
// optional exponent. The rest of the text is ignored; a text without a number
// reads 0. Never reads "inf", "nan" or hexadecimal, never looks at the locale.
TextNumber textToNumber(std::string_view text);

// "10", "-10".
std::string wholeNumberToText(long long value);

// General number format: at most 15 significant digits, decimal comma, no
// trailing zeros; plain form for magnitudes from 0.00001 up to below 1e15,
// exponent form ("1E+20", "1,5E-7") outside them. Only for finite values.
std::string doubleToText(double value);

// Pattern formatting with patterns "0", "0.0", "0.00", ...: at least one digit
// before the decimal comma, exactly as many after it as the pattern has zeros,
// ties rounded away from zero on the shortest decimal form of the value, never
// a negative zero. Only for finite values; other patterns throw
// std::invalid_argument.
std::string formatNumber(double value, std::string_view pattern);

}  // namespace ui
