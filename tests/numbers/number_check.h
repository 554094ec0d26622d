#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

// Bounds for checking that a number written as text reads back close enough,
// shared by the conversion tests and the fuzzer.

// The distance between the value and the next double away from zero; the
// smallest subnormal for the subnormals.
inline long double unitInLastPlace(double value) {
    if (std::fpclassify(value) != FP_NORMAL) return std::numeric_limits<double>::denorm_min();
    return std::ldexp(1.0L, std::ilogb(value) - (DBL_MANT_DIG - 1));
}

// The power of ten of the value's first significant digit.
inline int decimalExponent(long double value) {
    const long double magnitude = std::fabs(value);
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    if (magnitude < std::pow(10.0L, exponent))
        --exponent;
    else if (magnitude >= std::pow(10.0L, exponent + 1))
        ++exponent;
    return exponent;
}
