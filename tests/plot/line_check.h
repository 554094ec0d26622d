#pragma once

#include <cfloat>
#include <cmath>

#include "plot/frame.h"

// How far an end point of the graph line, as assigned in single precision, lies
// from y = originY - (k (x - originX) + B) on the panel, and how far the
// rounding to single precision may put it. A steep line is measured across and
// a flat one up and down, so that the rounding of the larger coordinate sets
// the bound.
struct LineEndCheck {
    double distance = 0;
    double tolerance = 0;
    bool onTheLine() const { return distance <= tolerance; }
};

inline LineEndCheck checkLineEnd(double k, double scaledB, float x, float y) {
    using plot::frame::kOriginX, plot::frame::kOriginY;
    if (std::fabs(k) > 1) {
        const double lineX = kOriginX + (kOriginY - double(y) - scaledB) / k;
        return {std::fabs(x - lineX),
                FLT_EPSILON * (std::fabs(x) + (std::fabs(y) + kOriginY + std::fabs(scaledB)) / std::fabs(k))};
    }
    const double lineY = kOriginY - (k * (double(x) - kOriginX) + scaledB);
    return {std::fabs(y - lineY),
            FLT_EPSILON * (std::fabs(y) + std::fabs(k) * kOriginX + std::fabs(scaledB) + kOriginY)};
}
