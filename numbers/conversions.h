#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The run time's value conversions. They know nothing of widgets, so that they
// build and are tested (and fuzzed) on their own.
namespace numbers {

// What textToNumber read: the number at the start of a text and how far it
// reaches, or the word that it cannot be a double.
struct TextNumber {
    double value = 0.0;
    // The number, or a numerator or denominator of it, lies beyond the range
    // of a double, and so may the quotient.
    bool overflow = false;
    // The number, or its numerator, is not zero but lies below the smallest
    // double, and was read as 0; so was a quotient that falls below it.
    bool underflow = false;
    // A fraction whose denominator is zero, or reads as 0 for being too small
    // for a double.
    bool divisionByZero = false;
    // Bytes from the start of the text to the end of the number, leading
    // blanks included; 0 when the text holds no number.
    std::size_t length = 0;
    // A letter of the Russian keyboard layout, typed where the Latin layout
    // has the decimal point or comma, was read as the decimal separator.
    bool yuAsSeparator = false;  // «ю»
    bool beAsSeparator = false;  // «б»
};

// How many bytes the blank at position i of a UTF-8 text takes, 0 when there
// is none there. A blank is any character that Unicode calls white space (a
// space, a tab, a line break, the no-break, thin, em, figure, ideographic and
// other spaces that pasted text brings) or an invisible format mark: a
// zero-width space or joiner (U+200B to U+200D, U+2060, U+FEFF), a mark of
// the writing direction (U+200E, U+200F, U+061C) and the other format
// characters without width (U+180E, U+2061 to U+2064, U+206A to U+206F). The
// embeddings, overrides and isolates are no blanks: see reorderingMarkLength.
std::size_t blankLength(std::string_view text, std::size_t i);

// How many bytes the control of the writing direction at position i of a
// UTF-8 text takes that changes the order in which a box shows the text after
// it: an embedding, an override, an isolate or the end of one (U+202A to
// U+202E, U+2066 to U+2069); 0 when there is none there. The box shows
// «\u202E3/1» as «1/3», so such a control is never passed over as a blank:
// the number ends before it, and a text that starts with it holds no number.
std::size_t reorderingMarkLength(std::string_view text, std::size_t i);

// Where the first such control of a text stands, std::string_view::npos
// without one.
std::size_t firstReorderingMark(std::string_view text);

// «ю» and «б» in UTF-8: the keys of the Russian layout where the Latin one
// has the decimal point and comma, read as the separator between two digits.
inline constexpr std::string_view kYu = "\xD1\x8E";
inline constexpr std::string_view kBe = "\xD0\xB1";

// How many bytes the sign at position i of a UTF-8 text takes, 0 when there
// is none there: +, -, U+2212 or the en dash U+2013, which word processors
// put in the minus's place. negative tells which, and is left as it was
// without a sign.
std::size_t signLength(std::string_view text, std::size_t i, bool& negative);

// Reads the number at the start of a UTF-8 text: leading blanks, an optional
// sign (+, -, U+2212 or the en dash U+2013), digits with '.' or ',' as the
// decimal separator, an optional exponent, whose sign may be any of them too.
// Inside the whole part, groups of three digits may be set apart by a space,
// U+00A0, U+202F, U+2009 or the figure space U+2007 ("12 345,5"); between two
// digits «ю» and «б» stand for the separator. Right after the separator and
// the digits after it, one or more digits in parentheses are the period of a
// repeating decimal: «0,(3)» is 1/3, «1,2(36)» is 1,2363636…, and «,(3)» is
// 1/3 as «,5» is 0,5. It reads as the double nearest to the endless decimal,
// and the number ends at its closing parenthesis: no exponent follows it.
// Two such numbers with '/' between them, blanks allowed around it, are a
// fraction, read as the quotient of the two doubles; a part too small for a
// double reads 0 there as it does alone, so such a denominator is a division
// by zero. The rest of the text is ignored; a text without a number reads 0.
// Never reads "inf", "nan" or hexadecimal, never looks at the locale.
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

}  // namespace numbers
