#include "numbers/multiply_add.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace numbers {

namespace {

struct Exact {
    double hi = 0;
    double lo = 0;  // what hi leaves of the exact value
};

// a + b exactly (Knuth's sum).
Exact twoSum(double a, double b) {
    const double s = a + b;
    const double aPart = s - b;
    const double bPart = s - aPart;
    return {s, (a - aPart) + (b - bPart)};
}

// The halves of a, of 26 bits at most, whose products a double holds
// exactly (Veltkamp's split); for |a| well below the largest double.
Exact split(double a) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double scaled = kSplitter * a;
    const double hi = scaled - (scaled - a);
    return {hi, a - hi};
}

// a × b exactly (Dekker's product), for parts from 1 up to 4.
Exact twoProduct(double a, double b) {
    const double product = a * b;
    const Exact x = split(a);
    const Exact y = split(b);
    return {product, ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// a + b rounded to odd: where the sum is not exact, the neighbour of the two
// around it whose last bit is 1. A sum so rounded and then rounded to nearest
// once more is rounded once (Boldo and Melquiond).
double sumRoundedToOdd(double a, double b) {
    const Exact sum = twoSum(a, b);
    if (sum.lo == 0 || (std::bit_cast<std::uint64_t>(sum.hi) & 1) != 0) return sum.hi;
    return std::nextafter(sum.hi, sum.lo > 0 ? std::numeric_limits<double>::infinity()
                                             : -std::numeric_limits<double>::infinity());
}

}  // namespace

double multiplyAdd(double a, double b, double c) {
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return a * b + c;
    if (a == 0 || b == 0) return a * b + c;
    // The factors are brought to [1, 2) exactly and c by the same power of
    // two, which keeps every step of the sum far from overflow.
    const int aExponent = std::ilogb(a);
    const int bExponent = std::ilogb(b);
    const int exponent = aExponent + bExponent;
    const double scaledC = std::ldexp(c, -exponent);
    if (!std::isfinite(scaledC)) return c;  // a × b is far below half a unit of c
    const Exact product = twoProduct(std::ldexp(a, -aExponent), std::ldexp(b, -bExponent));
    const Exact sum = twoSum(scaledC, product.hi);
    return std::ldexp(sum.hi + sumRoundedToOdd(sum.lo, product.lo), exponent);
}

}  // namespace numbers
