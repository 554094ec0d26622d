/*
 * Chooses the scale of the panel from an intercept and writes tenths of that scale as captions. A
 * table of powers of ten is filled once and searched, and the index found there is kept as the
 * exponent. The captions are built from the exponent, not from the rounded double.
 */
#include "plot/frame.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

#include "numbers/decimal_digits.h"

namespace plot {

namespace {

constexpr int kLargestPowerOfTen = std::numeric_limits<double>::max_exponent10;

constexpr int kLargestWrittenExponent = 6;

// std::pow need not be exact, while reading "1eN" gives the double nearest to
// that power of ten, the same one a pupil gets by typing it.
const std::array<double, kLargestPowerOfTen + 1>& powersOfTen() {
    static const std::array<double, kLargestPowerOfTen + 1> powers = [] {
        std::array<double, kLargestPowerOfTen + 1> table{};
        for (int n = 0; n <= kLargestPowerOfTen; ++n) {
            char text[8] = {'1', 'e'};
            const auto written = std::to_chars(text + 2, text + sizeof text, n);
            std::from_chars(text, written.ptr, table[static_cast<std::size_t>(n)]);
        }
        return table;
    }();
    return powers;
}

}  // namespace

std::optional<Frame> Frame::forIntercept(double b) {
    const auto& powers = powersOfTen();
    // The search starts at 10: b = 7 gives the range 10, b = -10 keeps 10, and b = 37 gives 100
    // with exponent 2. An infinite b is above every entry and gets no frame.
    const auto found = std::lower_bound(powers.begin() + 1, powers.end(), std::fabs(b));
    if (found == powers.end()) return std::nullopt;
    return Frame(*found, static_cast<int>(found - powers.begin()));
}

std::string Frame::scaleCaption(int tenths) const {
    if (tenths == 0) return "0";
    // In the range 100 the exponent is 2, so 5 tenths are 5 times 10 to the first, 50.
    const numbers::DecimalDigits digits = numbers::scaledDigits(tenths, exponent_ - 1);
    return exponent_ <= kLargestWrittenExponent ? numbers::generalFormat(tenths < 0, digits)
                                                : numbers::exponentFormat(tenths < 0, digits);
}

}  // namespace plot
