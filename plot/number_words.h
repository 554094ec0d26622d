#pragma once

#include <string>
#include <string_view>

#include "numbers/conversions.h"

// The numbers of a line as words tell them: the description a screen reader
// says, the text copied beside a picture, a saved file's name and a printed
// job's title. A box's text that is wholly a number is told in the pupil's own
// digits; any other is told by the value it was read as, with no more digits
// than a listener can follow, and «≈» before it when they are fewer than the
// panel shows. The picture itself keeps the panel's number format.
namespace plot {

struct Graph;

struct NumberInWords {
    double value = 0;
    // Without a sign, which the value gives: "1/3", "12345", "0,333333",
    // "1E+20"; "0" for zero, however it was typed.
    std::string magnitude;
    bool rounded = false;
};

// A pupil's own number keeps its digits, the parts of a fraction included;
// its signs are the program's: one minus before the whole number, the minus
// of the program and a sign in every exponent, "−3" and "1/-3" being "-3" and
// "-1/3", "2e5" being "2E+5". The decimal separator is the comma, digit groups
// are closed up and blanks dropped; ".5" is "0,5" and "5." is "5". A text too
// long for a file's name, or whose number lies below the smallest double and
// was read as 0, is told by its value.
NumberInWords numberInWords(std::string_view text, const numbers::TextNumber& read);

// The general number format of at most 6 significant digits.
NumberInWords valueInWords(double value);

// "-2", "1/3", "≈-0,333333": «≈» before the whole number, its sign too, as
// the readout of a traced point writes a rounded coordinate.
std::string signedWords(const NumberInWords& number);

// "y = 1/3x - 2", "y = ≈0,333333x - 2", "y = -x", "y = 5": the forms of the
// panel's equation. A slope written as 1 is x; one rounded to 1 keeps its
// digit, so that «≈» stands before a number. The sign of b folds into the
// operator, and «≈» follows it: "y = x - ≈0,333333".
std::string equationInWords(const NumberInWords& slope, const NumberInWords& intercept);

// What the panel shows, told: the line, where it crosses the axes, or that it
// is parallel to the x axis or runs through the origin. The words follow the
// picture, its captions placed: the x-intercept is given as a number
// only when its label shows it; but they give the numbers as the pupil's words
// do, never a rounded one as if it were exact.
std::string graphDescription(const Graph& graph);

}  // namespace plot
