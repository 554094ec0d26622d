#pragma once

#include <optional>
#include <string>

namespace plot {

// The panel as the plane of one graph, in twips inside it, y downwards: where
// the axes cross, how far the y range of an intercept reaches, and how a
// position in the graph's units maps to twips and back. Both axes share one
// scale, R units to kRangeTwips twips, so a slope is the same in twips as in
// units. The graph computation, its tests and its fuzzer all count from here.
class Frame {
public:
    static constexpr double kOriginX = 3720;     // the y axis, Line1
    static constexpr double kOriginY = 2520;     // the level every position counts from
    static constexpr double kRangeTwips = 2460;  // from the origin to either end of the y range

    // A cell of the squared paper, a tenth of the range on both axes.
    static constexpr double kCellTwips = kRangeTwips / 10;

    // The graph line always spans the panel between these.
    static constexpr float kLineLeft = 240;
    static constexpr float kLineRight = 7440;

    // The axes as the layout draws them: Line2 across, Line1 upright.
    static constexpr double kXAxisLeft = 0;
    static constexpr double kXAxisRight = 7440;
    static constexpr double kYAxisTop = 0;
    static constexpr double kYAxisBottom = 5040;

    // The panel's inside, within its border of one pixel.
    static constexpr double kInsideWidth = 7545;
    static constexpr double kInsideHeight = 5145;

    // A line y = kx + b on the panel: its slope k, and rise, the height of b
    // above the origin in twips.
    struct Line {
        double k = 0;
        double rise = 0;

        // The y of the line at x, and the x where it reaches y, in twips.
        double yAt(double x) const { return kOriginY - (k * (x - kOriginX) + rise); }
        double xAt(double y) const { return kOriginX + (kOriginY - y - rise) / k; }

        // Where a mark of the x-intercept stands that would stand at
        // xForOrigin for an x-intercept at the origin: the tick at rootX(),
        // its label left of it. Each mark moves from its own place at the
        // origin, so that its position is rounded once.
        double besideRoot(double xForOrigin) const { return xForOrigin - rise / k; }
        double rootX() const { return besideRoot(kOriginX); }
    };

    // The frame whose y range is the smallest power of ten from 10 up that is
    // not below |b|, each power the double nearest to it; nothing when even
    // the largest double power of ten is below |b|.
    static std::optional<Frame> forIntercept(double b);

    double range() const { return range_; }
    int exponent() const { return exponent_; }  // of the range, a power of ten

    // A length along either axis, from units to twips and back. Each divides
    // first: a length within the range stays within one on the way, so that
    // one near the largest double does not overflow.
    double toTwips(double length) const { return length / range_ * kRangeTwips; }
    double toUnits(double twips) const { return twips / kRangeTwips * range_; }

    // A position, from units to twips inside the panel and back.
    double xToTwips(double x) const { return kOriginX + toTwips(x); }
    double yToTwips(double y) const { return kOriginY - toTwips(y); }
    double twipsToX(double x) const { return toUnits(x - kOriginX); }
    double twipsToY(double y) const { return toUnits(kOriginY - y); }

    // A number of tenths of the range, as the range labels and the numbers
    // of the axes write it: in full up to a range of a million, beyond that
    // in exponent form ("-1,5E+7"), since the digits would not fit.
    std::string scaleCaption(int tenths) const;

    // The line y = kx + b in this frame.
    Line line(double k, double b) const { return {k, toTwips(b)}; }

private:
    Frame(double range, int exponent) : range_(range), exponent_(exponent) {}

    double range_;
    int exponent_;
};

}  // namespace plot
