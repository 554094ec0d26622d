#pragma once

#include <cfloat>
#include <cmath>

#include "plot/frame.h"

// How far an end point of the graph line, as assigned in single precision, lies
// from the line itself on the panel, and how far the rounding to single
// precision may put it. A steep line is measured across and a flat one up and
// down, so that the rounding of the larger coordinate sets the bound.
struct LineEndCheck {
    double distance = 0;
    double tolerance = 0;
    bool onTheLine() const { return distance <= tolerance; }
};

inline LineEndCheck checkLineEnd(const plot::Frame::Line& line, float x, float y) {
    using plot::Frame;
    const double k = line.k;
    if (std::fabs(k) > 1)
        return {std::fabs(x - line.xAt(y)),
                FLT_EPSILON *
                    (std::fabs(x) + (std::fabs(y) + Frame::kOriginY + std::fabs(line.rise)) / std::fabs(k))};
    return {std::fabs(y - line.yAt(x)), FLT_EPSILON * (std::fabs(y) + std::fabs(k) * Frame::kOriginX +
                                                       std::fabs(line.rise) + Frame::kOriginY)};
}
