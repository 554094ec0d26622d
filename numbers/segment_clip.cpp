#include "numbers/segment_clip.h"

#include <cmath>

namespace numbers {

// Qt's rasteriser works in fixed point, so far-away end points must not reach
// it. Each cut point is found from the slope rather than from a fraction of the
// segment: a steep line with ends near the largest float would otherwise lose
// all of its visible piece to rounding.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, const Rect& box) {
    enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
    const auto outside = [&box](double x, double y) {
        return (x < box.left ? kLeft : 0) | (x > box.right ? kRight : 0) | (y < box.top ? kTop : 0) |
               (y > box.bottom ? kBottom : 0);
    };
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    int code1 = outside(x1, y1), code2 = outside(x2, y2);
    for (int pass = 0; pass < 8; ++pass) {
        if (!(code1 | code2)) return true;
        if (code1 & code2) return false;
        const bool first = code1 != 0;
        const int code = first ? code1 : code2;
        double x = 0, y = 0;
        if (code & (kTop | kBottom)) {
            y = (code & kTop) ? box.top : box.bottom;
            x = x1 + (y - y1) * ((x2 - x1) / (y2 - y1));
        } else {
            x = (code & kLeft) ? box.left : box.right;
            y = y1 + (x - x1) * ((y2 - y1) / (x2 - x1));
        }
        if (first) {
            x1 = x;
            y1 = y;
            code1 = outside(x1, y1);
        } else {
            x2 = x;
            y2 = y;
            code2 = outside(x2, y2);
        }
    }
    return !(code1 | code2);
}

}  // namespace numbers
