#pragma once

#include <cfloat>
#include <cmath>

// How far an end point of the graph line, as assigned in single precision, lies
// from y = 2520 - (k (x - 3720) + B) on the panel, and how far the rounding to
// single precision may put it. A steep line is measured across and a flat one
// up and down, so that the rounding of the larger coordinate sets the bound.
struct LineEndCheck {
    double distance = 0;
    double tolerance = 0;
    bool onTheLine() const { return distance <= tolerance; }
};

inline LineEndCheck checkLineEnd(double k, double scaledB, float x, float y) {
    if (std::fabs(k) > 1) {
        const double lineX = 3720 + (2520 - double(y) - scaledB) / k;
        return {std::fabs(x - lineX),
                FLT_EPSILON * (std::fabs(x) + (std::fabs(y) + 2520 + std::fabs(scaledB)) / std::fabs(k))};
    }
    const double lineY = 2520 - (k * (double(x) - 3720) + scaledB);
    return {std::fabs(y - lineY),
            FLT_EPSILON * (std::fabs(y) + std::fabs(k) * 3720 + std::fabs(scaledB) + 2520)};
}
