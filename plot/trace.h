#pragma once

#include <optional>
#include <string>

#include "plot/frame.h"

// A point that a pupil moves along the graph line, with the mouse or the keys,
// and its coordinates as a pupil writes them. Pure: the window follows the
// pointer and the keys and shows the point.
namespace plot {

// The coordinate of a point that lies on a step of a hundredth of the range;
// the other is computed from the line.
enum class TraceAxis { x, y };

struct TracePoint {
    double x = 0, y = 0;  // in units
    TraceAxis onStep = TraceAxis::x;
    int steps = 0;         // that coordinate in steps from the origin
    bool rounded = false;  // the other coordinate is written rounded
    // Each coordinate's number as the readout writes it: "0,1", "0,0333",
    // "2,5E+19"; the readout puts «≈» before a rounded one.
    std::string xText, yText;
    float twipsX = 0, twipsY = 0;  // where it stands on the panel
};

enum class TraceKey { left, right, shiftLeft, shiftRight, up, down, shiftUp, shiftDown };

// The line y = kx + b of a graph in its frame, and where a point may stand on
// it: its visible part, the piece of the drawn line inside the panel. Over
// most lines the point moves in steps of x. A line so steep that its visible
// part spans fewer than kSteepCells cells of x (steeper than about 7 where it
// crosses the whole height) has too few of them, so there the point moves in
// steps of y, and x follows from the line.
class Trace {
public:
    static constexpr double kSteepCells = 3;

    Trace(const Frame& frame, double k, double b);

    bool steep() const { return steep_; }

    // The point of the visible part nearest to the pointer, a position in
    // twips: at the step nearest to its x, or to its y on a steep line.
    TracePoint nearest(double twipsX, double twipsY) const;

    // Left and Right go one step of x, a hundredth of the range, with Shift
    // a cell; Up and Down do the same in y, on a steep line only. The point
    // stops at the end of the visible part, and a key that cannot move it
    // leaves it where it is.
    TracePoint moved(const TracePoint& point, TraceKey key) const;

    // (0; b), always on the visible part, and (-b/k; 0) where it is on it:
    // where Home and End take the point.
    TracePoint yIntercept() const { return atStep(TraceAxis::x, 0); }
    // The point at so many steps of x, whether on the visible part or not.
    TracePoint atXStep(int steps) const { return atStep(TraceAxis::x, steps); }
    std::optional<TracePoint> xIntercept() const;

    // The visible part's ends in twips, the left one first; none when the
    // line passes beside the panel. Its ends are found from the same bounds as
    // the point's stops, so that whatever follows the line along the panel
    // covers the very piece the point moves on.
    struct Ends {
        double leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    };
    std::optional<Ends> visibleEnds() const;

private:
    // Steps counted from the origin, and those of the visible part.
    struct StepRange {
        int first = 0, last = -1;  // none while first > last
    };

    struct Position {
        double x = 0, y = 0;
    };

    Position twipsOfStep(TraceAxis axis, int steps) const;
    TracePoint atStep(TraceAxis axis, int steps) const;
    std::optional<TracePoint> along(const TracePoint& point, TraceAxis axis, int steps) const;
    bool onVisiblePart(double twipsX, double twipsY) const;
    StepRange visibleSteps(TraceAxis axis) const;

    Frame::Line line_;
    double k_, b_;
    int stepPower_;  // a step is ten to this power
    bool steep_ = false;
    // The visible part's extent in twips, and the steps within it.
    double left_ = Frame::kLineLeft, right_ = Frame::kLineRight, top_ = 0, bottom_ = Frame::kInsideHeight;
    StepRange xSteps_, ySteps_;
};

// A coordinate computed from the pupil's numbers, as the readout writes it:
// whole up to four decimals, else rounded to four and marked as rounded. The
// magnitude of the terms it was summed from tells which of its digits are
// the computation's rounding rather than the numbers'.
std::string computedText(double value, double termsMagnitude, bool& rounded);

// «(0,1; ≈0,0333)», and the same for a screen reader: «x = 0,1; y ≈ 0,0333».
std::string readoutText(const TracePoint& point);
std::string spokenText(const TracePoint& point);

}  // namespace plot
