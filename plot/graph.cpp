#include "plot/graph.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "numbers/conversions.h"
#include "numbers/quotient_text.h"
#include "numbers/reading_note.h"
#include "plot/frame.h"
#include "plot/number_words.h"

namespace plot {

namespace {

constexpr double kRootLabelLeftAtOrigin = 3600;  // 120 twips left of its tick

// Below this an x-intercept is written with one decimal, the way the general
// number format still writes it in full.
constexpr double kLargestRootWithDecimals = 1e15;

// The largest single-precision coordinate, as a double to compare with.
constexpr double kLargestCoordinate = FLT_MAX;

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
Point lineEnd(float x, const Frame::Line& line) {
    const double y = line.yAt(x);
    if (std::fabs(y) <= kLargestCoordinate) return {x, static_cast<float>(y)};
    const double yLimit = std::copysign(kLargestCoordinate, y);
    return {toCoordinate(line.xAt(yLimit)), static_cast<float>(yLimit)};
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

LineEnds drawnLine(const Frame& frame, double k, double b) {
    const Frame::Line line = frame.line(k, b);
    const Point first = lineEnd(Frame::kLineLeft, line);
    const Point second = lineEnd(Frame::kLineRight, line);
    return {first.x, first.y, second.x, second.y};
}

GraphResult computeGraph(std::string_view textK, std::string_view textB, double rangeFrom) {
    const numbers::TextNumber readK = numbers::textToNumber(textK);
    const numbers::TextNumber readB = numbers::textToNumber(textB);
    for (const auto& [read, box] : {std::pair{readK, EntryBox::k}, std::pair{readB, EntryBox::b}}) {
        if (read.divisionByZero) return {std::nullopt, kDivisionByZeroMessage, box};
        if (read.overflow) return {std::nullopt, kNumberTooLargeMessage, box};
    }
    const double k = readK.value;
    const double b = readB.value;

    const double rangeIntercept = std::fmax(std::fabs(b), std::fabs(rangeFrom));
    const std::optional<Frame> frame = Frame::forIntercept(rangeIntercept);
    if (!frame) return {std::nullopt, kNumberTooLargeMessage, EntryBox::b};
    const Frame::Line line = frame->line(k, b);

    Graph graph;
    graph.k = k;
    graph.b = b;
    graph.rangeIntercept = rangeIntercept;
    graph.rangeTopCaption = frame->scaleCaption(10);
    graph.rangeBottomCaption = frame->scaleCaption(-10);

    // At b = R and at b = -R the range label already shows the value, in the
    // same place; both captions at once would garble each other.
    graph.interceptLabelVisible = b != 0 && std::fabs(b) != frame->range();
    if (graph.interceptLabelVisible) {
        graph.interceptLabelCaption = numbers::doubleToText(b);
        graph.interceptLabelTop = toCoordinate(frame->yToTwips(b));
    }
    graph.interceptTickY = toCoordinate(frame->yToTwips(b));

    graph.rootTickVisible = k != 0 && line.rise != 0;
    graph.rootLabelVisible = graph.rootTickVisible;
    if (graph.rootTickVisible) {
        graph.rootTickX = toCoordinate(line.rootX());
        graph.rootLabelLeft = toCoordinate(line.besideRoot(kRootLabelLeftAtOrigin));
        graph.rootLabelCaption = rootCaption(k, b);
    }

    const LineEnds ends = drawnLine(*frame, k, b);
    graph.x1 = ends.x1;
    graph.y1 = ends.y1;
    graph.x2 = ends.x2;
    graph.y2 = ends.y2;

    graph.equation = equationText(k, b);
    const NumberInWords slopeWords = numberInWords(textK, readK);
    const NumberInWords interceptWords = numberInWords(textB, readB);
    graph.equationInWords = equationInWords(slopeWords, interceptWords);
    graph.interceptInWords = signedWords(interceptWords);
    graph.noteK = readingNote(textK, readK);
    graph.noteB = readingNote(textB, readB);
    return {std::move(graph), {}};
}

std::string earlierGraphDescription(std::string_view description) {
    if (description.empty() || description.starts_with(kEarlierGraphPrefix)) return std::string(description);
    return std::string(kEarlierGraphPrefix) + std::string(description);
}

}  // namespace plot
