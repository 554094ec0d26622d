#include "plot/graph.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "numbers/conversions.h"
#include "numbers/quotient_text.h"
#include "numbers/reading_note.h"
#include "plot/frame.h"

namespace plot {

namespace {

using namespace frame;

constexpr double kRootLabelLeftAtOrigin = 3600;  // 120 twips left of its tick

// Ranges up to a million are written out in full; beyond that the digits would
// not fit the range labels.
constexpr double kLargestWrittenRange = 1000000;

// Below this an x-intercept is written with one decimal, the way the general
// number format still writes it in full.
constexpr double kLargestRootWithDecimals = 1e15;

// The largest single-precision coordinate, as a double to compare with.
constexpr double kLargestCoordinate = FLT_MAX;

constexpr int kLargestPowerOfTen = std::numeric_limits<double>::max_exponent10;

struct Range {
    double value = 0;
    int exponent = 0;
};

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

// The smallest power of ten from 10 up that is not below |b|; nothing when
// even the largest double power of ten is.
std::optional<Range> chooseRange(double magnitude) {
    const auto& powers = powersOfTen();
    const auto found = std::lower_bound(powers.begin() + 1, powers.end(), magnitude);
    if (found == powers.end()) return std::nullopt;
    return Range{*found, static_cast<int>(found - powers.begin())};
}

std::string rangeCaption(const Range& range, bool negative) {
    if (range.value <= kLargestWrittenRange) {
        const auto whole = static_cast<long long>(range.value);
        return numbers::wholeNumberToText(negative ? -whole : whole);
    }
    return std::string(negative ? "-" : "") + "1E+" + numbers::wholeNumberToText(range.exponent);
}

// A marker beyond the range of a single-precision value lies far outside the
// panel wherever it is put, so it is held at the largest value there is.
float toCoordinate(double value) {
    if (value > kLargestCoordinate) return FLT_MAX;
    if (value < -kLargestCoordinate) return -FLT_MAX;
    return static_cast<float>(value);
}

struct Point {
    float x = 0;
    float y = 0;
};

// An end whose y does not fit a single-precision value is moved along the line
// to where it does; holding y alone at the limit would tilt the line, and the
// piece that crosses the panel would be drawn in the wrong place.
Point lineEnd(float x, double k, double scaledB) {
    const float offset = x - static_cast<float>(kOriginX);
    const double y = kOriginY - (k * static_cast<double>(offset) + scaledB);
    if (std::fabs(y) <= kLargestCoordinate) return {x, static_cast<float>(y)};
    const double yLimit = std::copysign(kLargestCoordinate, y);
    return {toCoordinate(kOriginX + (kOriginY - yLimit - scaledB) / k), static_cast<float>(yLimit)};
}

// One decimal, as a pupil writes it; but from 1e15 on the digits of the whole
// part would run out of the panel, so such a value takes the exponent form.
std::string rootCaption(double k, double b) {
    const double root = -b / k;
    if (!std::isfinite(root)) return numbers::quotientToText(-b, k);
    if (std::fabs(root) >= kLargestRootWithDecimals) return numbers::doubleToText(root);
    return numbers::formatNumber(root, "0.0");
}

// A slope the general number format writes as 1 or -1 is written the way a
// pupil writes it, as x or -x.
std::string equationText(double k, double b) {
    std::string text = "y = ";
    if (k == 0) return text + numbers::doubleToText(b);
    const std::string slope = numbers::doubleToText(k);
    if (slope == "1")
        text += "x";
    else if (slope == "-1")
        text += "-x";
    else
        text += slope + "x";
    if (b > 0)
        text += " + " + numbers::doubleToText(b);
    else if (b < 0)
        text += " - " + numbers::doubleToText(-b);
    return text;
}

}  // namespace

GraphResult computeGraph(std::string_view textK, std::string_view textB) {
    const numbers::TextNumber readK = numbers::textToNumber(textK);
    const numbers::TextNumber readB = numbers::textToNumber(textB);
    for (const auto& [read, box] : {std::pair{readK, EntryBox::k}, std::pair{readB, EntryBox::b}}) {
        if (read.divisionByZero) return {std::nullopt, kDivisionByZeroMessage, box};
        if (read.overflow) return {std::nullopt, kNumberTooLargeMessage, box};
    }
    const double k = readK.value;
    const double b = readB.value;

    const std::optional<Range> range = chooseRange(std::fabs(b));
    if (!range) return {std::nullopt, kNumberTooLargeMessage, EntryBox::b};
    // Dividing first keeps b / R within one, so a b near the largest double
    // does not overflow on the way.
    const double scaledB = b / range->value * kRangeTwips;

    Graph graph;
    graph.k = k;
    graph.b = b;
    graph.rangeTopCaption = rangeCaption(*range, false);
    graph.rangeBottomCaption = rangeCaption(*range, true);

    // At b = R and at b = -R the range label already shows the value, in the
    // same place; both captions at once would garble each other.
    graph.interceptLabelVisible = b != 0 && std::fabs(b) != range->value;
    if (graph.interceptLabelVisible) {
        graph.interceptLabelCaption = numbers::doubleToText(b);
        graph.interceptLabelTop = toCoordinate(kOriginY - scaledB);
    }
    graph.interceptTickY = toCoordinate(kOriginY - scaledB);

    graph.rootTickVisible = k != 0 && scaledB != 0;
    graph.rootLabelVisible = graph.rootTickVisible;
    if (graph.rootTickVisible) {
        graph.rootTickX = toCoordinate(kOriginX - scaledB / k);
        graph.rootLabelLeft = toCoordinate(kRootLabelLeftAtOrigin - scaledB / k);
        graph.rootLabelCaption = rootCaption(k, b);
    }

    const Point first = lineEnd(kLineLeft, k, scaledB);
    const Point second = lineEnd(kLineRight, k, scaledB);
    graph.x1 = first.x;
    graph.y1 = first.y;
    graph.x2 = second.x;
    graph.y2 = second.y;

    graph.equation = equationText(k, b);
    graph.noteK = readingNote(textK, readK);
    graph.noteB = readingNote(textB, readB);
    return {std::move(graph), {}};
}

std::string earlierGraphDescription(std::string_view description) {
    if (description.empty() || description.starts_with(kEarlierGraphPrefix)) return std::string(description);
    return std::string(kEarlierGraphPrefix) + std::string(description);
}

}  // namespace plot
