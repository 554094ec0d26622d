#include "plot/trace.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>

#include "numbers/conversions.h"
#include "numbers/decimal_digits.h"
#include "numbers/multiply_add.h"

namespace plot {

namespace {

constexpr double kStepTwips = Frame::kCellTwips / 10;
constexpr int kStepsPerCell = 10;

// Room for the rounding of positions: far below a step, and in twips far
// below a pixel.
constexpr double kStepSlack = 1e-9;
constexpr double kTwipsSlack = 1e-6;

// The coordinates the pupil reads are written to this many decimals at most.
constexpr int kReadoutDecimals = 4;

// The double nearest to a whole number, given by its digits, times a power
// of ten, as reading its text gives it: exact wherever a double holds the
// value, and never an overflow on the way.
double decimalValue(const std::string& whole, int power) {
    const std::string text = whole + "e" + std::to_string(power);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double stepValue(int steps, int power) {
    return decimalValue(std::to_string(steps), power);
}

// A coordinate on its step, exactly, in the general number format.
std::string stepText(int steps, int power) {
    if (steps == 0) return "0";
    return numbers::generalFormat(steps < 0, numbers::scaledDigits(steps, power));
}

// The largest magnitude among values that are finite or overflow.
double largest(std::initializer_list<double> values) {
    double result = 0;
    for (const double value : values) result = std::fmax(result, std::fmin(std::fabs(value), DBL_MAX));
    return result;
}

}  // namespace

// The digits of the sum below those of its terms are the rounding of the
// computation, not the pupil's numbers, so they are dropped first: 5 - 4,9
// is 0,1, and no rounding is shown for it. The rest is written whole when it has four decimals at
// most, otherwise rounded to four; a value that four decimals would show as
// 0 is written whole too, in exponent form where it is that small.
std::string computedText(double value, double termsMagnitude, bool& rounded) {
    rounded = false;
    if (value == 0) return "0";
    const std::optional<numbers::DecimalDigits> kept = numbers::digitsAboveRounding(value, termsMagnitude);
    if (!kept) return "0";
    const numbers::DecimalDigits& digits = *kept;
    const bool negative = value < 0;
    const int decimals = static_cast<int>(digits.digits.size()) - 1 - digits.exponent;
    if (decimals <= kReadoutDecimals) return numbers::generalFormat(negative, digits);
    // The digits kept read back as a double whose shortest form they are,
    // which is the form formatNumber rounds.
    std::string text = numbers::formatNumber(numbers::nearestDouble(negative, digits), "0.0000");
    while (text.back() == '0') text.pop_back();
    if (text.back() == ',') text.pop_back();
    if (text == "0") return numbers::generalFormat(negative, digits);
    rounded = true;
    return text;
}

Trace::Trace(const Frame& frame, double k, double b)
    : line_(frame.line(k, b)), k_(k), b_(b), stepPower_(frame.exponent() - 2) {
    // The drawn line's piece inside the panel: its x between the line's ends
    // and where it crosses the top and the bottom edge, its y between those
    // edges and its height at the ends. Each is found from the other's
    // bounds, never from its own, which a nearly level or upright line would
    // narrow to a point.
    const double yLeft = line_.yAt(left_), yRight = line_.yAt(right_);
    if (k != 0) {
        const double xTop = line_.xAt(top_), xBottom = line_.xAt(bottom_);
        left_ = std::max(left_, std::min(xTop, xBottom));
        right_ = std::min(right_, std::max(xTop, xBottom));
    }
    top_ = std::max(top_, std::min(yLeft, yRight));
    bottom_ = std::min(bottom_, std::max(yLeft, yRight));
    steep_ = right_ - left_ < kSteepCells * Frame::kCellTwips;
    xSteps_ = visibleSteps(TraceAxis::x);
    ySteps_ = visibleSteps(TraceAxis::y);
}

bool Trace::onVisiblePart(double twipsX, double twipsY) const {
    return twipsX >= Frame::kLineLeft - kTwipsSlack && twipsX <= Frame::kLineRight + kTwipsSlack &&
           twipsY >= -kTwipsSlack && twipsY <= Frame::kInsideHeight + kTwipsSlack;
}

// The visible part's extent gives the steps within it to a rounding; the
// first and the last are checked on the line itself, where a steep line's y
// or a flat line's x magnifies that rounding.
Trace::StepRange Trace::visibleSteps(TraceAxis axis) const {
    // A horizontal line has no single x for its y.
    if (axis == TraceAxis::y && k_ == 0) return {};
    const double from = axis == TraceAxis::x ? (left_ - Frame::kOriginX) / kStepTwips
                                             : (Frame::kOriginY - bottom_) / kStepTwips;
    const double to = axis == TraceAxis::x ? (right_ - Frame::kOriginX) / kStepTwips
                                           : (Frame::kOriginY - top_) / kStepTwips;
    StepRange range{static_cast<int>(std::ceil(from - kStepSlack)),
                    static_cast<int>(std::floor(to + kStepSlack))};
    const auto visible = [&](int steps) {
        const Position twips = twipsOfStep(axis, steps);
        return onVisiblePart(twips.x, twips.y);
    };
    while (range.first <= range.last && !visible(range.first)) ++range.first;
    while (range.first <= range.last && !visible(range.last)) --range.last;
    return range;
}

// Where the point at a step of an axis stands on the line.
Trace::Position Trace::twipsOfStep(TraceAxis axis, int steps) const {
    if (axis == TraceAxis::x) {
        const double x = Frame::kOriginX + steps * kStepTwips;
        return {x, line_.yAt(x)};
    }
    const double y = Frame::kOriginY - steps * kStepTwips;
    return {line_.xAt(y), y};
}

TracePoint Trace::atStep(TraceAxis axis, int steps) const {
    const bool byX = axis == TraceAxis::x;
    TracePoint point;
    point.onStep = axis;
    point.steps = steps;
    double& stepped = byX ? point.x : point.y;
    double& computed = byX ? point.y : point.x;
    stepped = stepValue(steps, stepPower_);
    double termsMagnitude = 0;
    if (byX) {
        // Fused, so that kx never overflows where kx + b does not.
        computed = numbers::multiplyAdd(k_, stepped, b_);
        termsMagnitude = largest({k_ * stepped, b_, computed});
    } else {
        // y - b overflows only where each part divided by k does not.
        const double above = stepped - b_;
        computed = std::isfinite(above) ? above / k_ : stepped / k_ - b_ / k_;
        termsMagnitude = largest({stepped / k_, b_ / k_, computed});
    }
    (byX ? point.xText : point.yText) = stepText(steps, stepPower_);
    (byX ? point.yText : point.xText) = computedText(computed, termsMagnitude, point.rounded);
    const Position twips = twipsOfStep(axis, steps);
    point.twipsX = static_cast<float>(twips.x);
    point.twipsY = static_cast<float>(twips.y);
    return point;
}

TracePoint Trace::nearest(double twipsX, double twipsY) const {
    const bool byY = steep_ && ySteps_.first <= ySteps_.last;
    const StepRange& range = byY ? ySteps_ : xSteps_;
    if (range.first > range.last) return yIntercept();
    const double at = byY ? (Frame::kOriginY - twipsY) / kStepTwips : (twipsX - Frame::kOriginX) / kStepTwips;
    // Held within the steps first, so that a pointer far off, or no number,
    // still finds one.
    const double held = std::fmin(std::fmax(at, range.first), range.last);
    const auto steps = static_cast<int>(std::lround(held));
    return atStep(byY ? TraceAxis::y : TraceAxis::x, steps);
}

// The point moved along an axis by a number of steps, from the step it is on
// or, when it lies between steps of that axis, from the one it passes first;
// held at the end of the visible part. Nothing when that moves it nowhere in
// the direction asked.
std::optional<TracePoint> Trace::along(const TracePoint& point, TraceAxis axis, int steps) const {
    const StepRange& range = axis == TraceAxis::x ? xSteps_ : ySteps_;
    if (range.first > range.last) return std::nullopt;
    double at = point.steps;
    if (point.onStep != axis) {
        at = (axis == TraceAxis::x ? point.x : point.y) / stepValue(1, stepPower_);
        const double nearestStep = std::round(at);
        if (std::fabs(at - nearestStep) < kStepSlack) at = nearestStep;
    }
    const double from = steps > 0 ? std::floor(at) : std::ceil(at);
    const double target = std::fmin(std::fmax(from + steps, range.first), range.last);
    if (steps > 0 ? target <= at : target >= at) return std::nullopt;
    return atStep(axis, static_cast<int>(target));
}

std::optional<TracePoint> Trace::xIntercept() const {
    if (ySteps_.first > 0 || ySteps_.last < 0) return std::nullopt;
    return atStep(TraceAxis::y, 0);
}

std::optional<Trace::Ends> Trace::visibleEnds() const {
    if (left_ > right_ || top_ > bottom_) return std::nullopt;
    // Twips count y downwards, so a rising line starts at the bottom.
    const bool rising = k_ > 0;
    return Ends{left_, rising ? bottom_ : top_, right_, rising ? top_ : bottom_};
}

TracePoint Trace::moved(const TracePoint& point, TraceKey key) const {
    std::optional<TracePoint> next;
    switch (key) {
        case TraceKey::left: next = along(point, TraceAxis::x, -1); break;
        case TraceKey::right: next = along(point, TraceAxis::x, 1); break;
        case TraceKey::shiftLeft: next = along(point, TraceAxis::x, -kStepsPerCell); break;
        case TraceKey::shiftRight: next = along(point, TraceAxis::x, kStepsPerCell); break;
        case TraceKey::up: next = steep_ ? along(point, TraceAxis::y, 1) : std::nullopt; break;
        case TraceKey::down: next = steep_ ? along(point, TraceAxis::y, -1) : std::nullopt; break;
        case TraceKey::shiftUp:
            next = steep_ ? along(point, TraceAxis::y, kStepsPerCell) : std::nullopt;
            break;
        case TraceKey::shiftDown:
            next = steep_ ? along(point, TraceAxis::y, -kStepsPerCell) : std::nullopt;
            break;
    }
    return next.value_or(point);
}

namespace {

// A coordinate as the readout writes it, «≈» before it when rounded. The
// texts are put together by appending: g++ 12 at -O3 warns of an overlap
// that is not there in a chain of literal + string.
std::string coordinateText(const TracePoint& point, TraceAxis axis) {
    const std::string& number = axis == TraceAxis::x ? point.xText : point.yText;
    std::string text = point.rounded && point.onStep != axis ? "≈" : "";
    text += number;
    return text;
}

std::string spokenCoordinate(const TracePoint& point, TraceAxis axis) {
    std::string text = point.rounded && point.onStep != axis ? " ≈ " : " = ";
    text += axis == TraceAxis::x ? point.xText : point.yText;
    return text;
}

}  // namespace

std::string readoutText(const TracePoint& point) {
    std::string text = "(";
    text += coordinateText(point, TraceAxis::x);
    text += "; ";
    text += coordinateText(point, TraceAxis::y);
    text += ')';
    return text;
}

std::string spokenText(const TracePoint& point) {
    std::string text = "x";
    text += spokenCoordinate(point, TraceAxis::x);
    text += "; y";
    text += spokenCoordinate(point, TraceAxis::y);
    return text;
}

}  // namespace plot
