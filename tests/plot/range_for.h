#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>

// The y range for b on its own terms: the smallest of 10, 100, 1000, ... that
// is not below |b|, each the double nearest to its power of ten, with its
// exponent; nullopt beyond 1e308.
struct RangeFor {
    double range = 0;
    int exponent = 0;
};

inline std::optional<RangeFor> rangeFor(double b) {
    static const auto powers = [] {
        std::array<double, 309> table{};
        for (std::size_t n = 1; n < table.size(); ++n)
            table[n] = std::strtod(("1e" + std::to_string(n)).c_str(), nullptr);
        return table;
    }();
    for (std::size_t n = 1; n < powers.size(); ++n)
        if (std::fabs(b) <= powers[n]) return RangeFor{powers[n], static_cast<int>(n)};
    return std::nullopt;
}
