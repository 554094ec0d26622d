#include "numbers/quotient_text.h"

#include <cmath>

#include "numbers/conversions.h"
#include "numbers/decimal_digits.h"
#include "numbers/multiply_add.h"

namespace numbers {

namespace {

// hi + lo, with lo at most half a unit in the last place of hi: twice the
// precision of a double.
struct DoubleDouble {
    double hi = 0;
    double lo = 0;
};

// Exact when |a| >= |b|.
DoubleDouble sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

DoubleDouble times(DoubleDouble a, DoubleDouble b) {
    const double product = a.hi * b.hi;
    return sum(product, multiplyAdd(a.hi, b.hi, -product) + (a.hi * b.lo + a.lo * b.hi));
}

DoubleDouble over(DoubleDouble a, DoubleDouble b) {
    const double first = a.hi / b.hi;
    // The leading parts of a and first × b cancel exactly.
    const double product = first * b.hi;
    const double remainder = (a.hi - product) - multiplyAdd(first, b.hi, -product) + (a.lo - first * b.lo);
    return sum(first, remainder / b.hi);
}

// A double-double times 2^exponent, with hi from 1 up to 2: the quotient of
// two doubles and the power of ten that brings it to fifteen digits lie far
// beyond the range of a double.
struct Wide {
    DoubleDouble m;
    int exponent = 0;
};

Wide normalized(DoubleDouble m, int exponent) {
    const int shift = std::ilogb(m.hi);
    return {{std::ldexp(m.hi, -shift), std::ldexp(m.lo, -shift)}, exponent + shift};
}

Wide times(const Wide& a, const Wide& b) {
    return normalized(times(a.m, b.m), a.exponent + b.exponent);
}

Wide over(const Wide& a, const Wide& b) {
    return normalized(over(a.m, b.m), a.exponent - b.exponent);
}

// Exact up to 10^22, so that a tie in a quotient that is a double is seen as
// one; above, within about 1e-30 of the power.
Wide powerOfTen(int n) {
    Wide power{{1, 0}, 0};
    for (Wide square = normalized({10, 0}, 0); n > 0; n /= 2, square = times(square, square))
        if (n % 2 == 1) power = times(power, square);
    return power;
}

// value × 10^power, for a product that a double holds.
DoubleDouble scaledByPowerOfTen(const Wide& value, int power) {
    const Wide product = power >= 0 ? times(value, powerOfTen(power)) : over(value, powerOfTen(-power));
    return {std::ldexp(product.m.hi, product.exponent), std::ldexp(product.m.lo, product.exponent)};
}

// The nearest whole number, a tie going to the even one as std::to_chars
// rounds, for a value below 2^52; lo decides what hi alone leaves halfway.
double roundedToWhole(DoubleDouble value) {
    const double whole = std::nearbyint(value.hi);
    const double rest = value.hi - whole;
    if (rest == 0.5 && value.lo > 0) return whole + 1;
    if (rest == -0.5 && value.lo < 0) return whole - 1;
    return whole;
}

}  // namespace

std::string quotientToText(double numerator, double denominator) {
    if (!std::isfinite(numerator) || !std::isfinite(denominator) || denominator == 0 || numerator == 0)
        return "0";

    // Both parts are brought to [1, 2) exactly, so that their quotient is a
    // double however far the true one lies out; the remainder of the
    // division, exact by the multiply-add, gives the second half.
    const int numeratorExponent = std::ilogb(numerator);
    const int denominatorExponent = std::ilogb(denominator);
    const double a = std::ldexp(std::fabs(numerator), -numeratorExponent);
    const double b = std::ldexp(std::fabs(denominator), -denominatorExponent);
    const double first = a / b;
    const Wide quotient =
        normalized(sum(first, multiplyAdd(-first, b, a) / b), numeratorExponent - denominatorExponent);

    // The logarithm may put the first digit one place off either way; the
    // fifteen digits, from 10^14 up to below 10^15, tell.
    int exponent = static_cast<int>(
        std::floor(std::log10(quotient.m.hi) + static_cast<double>(quotient.exponent) * std::log10(2.0)));
    DoubleDouble scaled = scaledByPowerOfTen(quotient, 14 - exponent);
    const int correction = scaled.hi < 1e14 ? -1 : (scaled.hi >= 1e15 ? 1 : 0);
    if (correction != 0) {
        exponent += correction;
        scaled = scaledByPowerOfTen(quotient, 14 - exponent);
    }

    double whole = roundedToWhole(scaled);
    // 999999999999999.5 and up round to the next power of ten.
    if (whole >= 1e15) {
        whole = 1e14;
        ++exponent;
    }
    DecimalDigits digits{wholeNumberToText(static_cast<long long>(whole)), exponent};
    while (digits.digits.back() == '0') digits.digits.pop_back();
    return generalFormat((numerator < 0) != (denominator < 0), digits);
}

}  // namespace numbers
