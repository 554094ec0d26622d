#pragma once

#include <string>

namespace numbers {

// The general number format of numerator / denominator, as doubleToText
// writes a double: the true quotient rounded to 15 significant digits, even
// where it lies beyond the range of a double ("-3,63857141251216E+631").
// Only for finite parts and a denominator that is not zero; anything else is
// written "0".
std::string quotientToText(double numerator, double denominator);

}  // namespace numbers
