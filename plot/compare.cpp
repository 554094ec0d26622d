#include "plot/compare.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "numbers/decimal_digits.h"
#include "numbers/multiply_add.h"
#include "numbers/segment_clip.h"
#include "plot/caption_rules.h"
#include "plot/trace.h"

namespace plot {

KeptLines withNewest(std::vector<KeptLine> kept, KeptLine newest) {
    KeptLines result;
    if (static_cast<int>(kept.size()) >= kMostLines) {
        result.dropped = kept.front();
        kept.erase(kept.begin(), kept.end() - (kMostLines - 1));
    }
    if (!kept.empty()) {
        int style = 0;
        auto taken = [&kept](int candidate) {
            return std::any_of(kept.begin(), kept.end() - 1,
                               [candidate](const KeptLine& line) { return line.style == candidate; });
        };
        while (taken(style)) ++style;
        kept.back().style = style;
    }
    newest.style = -1;
    kept.push_back(std::move(newest));
    result.lines = std::move(kept);
    return result;
}

double rangeIntercept(const std::vector<KeptLine>& lines) {
    double largest = 0;
    for (const KeptLine& line : lines) largest = std::fmax(largest, std::fabs(line.b));
    return largest;
}

namespace {

// A number too large for a coordinate of the panel stands far outside it.
double onPanelScale(double twips) {
    return std::isfinite(twips) ? twips : std::copysign(DBL_MAX, twips);
}

// A coordinate beyond the largest double has no number to write; it is told
// by the bound it passes.
std::string coordinateText(double value, double termsMagnitude, bool& rounded) {
    rounded = false;
    if (!std::isfinite(value)) return value > 0 ? "> 1E+308" : "< -1E+308";
    return computedText(value, termsMagnitude, rounded);
}

// The coordinates in the notation of a point, «≈» before a rounded one.
std::string pointText(double x, double xTerms, double y, double yTerms) {
    bool xRounded = false, yRounded = false;
    const std::string xText = coordinateText(x, xTerms, xRounded);
    const std::string yText = coordinateText(y, yTerms, yRounded);
    std::string text = "(";
    if (xRounded) text += "≈";
    text += xText;
    text += "; ";
    if (yRounded) text += "≈";
    text += yText;
    text += ')';
    return text;
}

double magnitude(double value) {
    return std::fmin(std::fabs(value), DBL_MAX);
}

// A difference of two of the pupil's numbers without the rounding of their
// binary form: 1,1 - 1 is 0,1, not a hair above it. Numbers apart only beyond
// their fifteen digits keep their difference as it is, since they are two
// lines.
double difference(double a, double b) {
    const double raw = a - b;
    if (raw == 0 || !std::isfinite(raw)) return raw;
    const std::optional<numbers::DecimalDigits> digits =
        numbers::digitsAboveRounding(raw, std::fmax(std::fabs(a), std::fabs(b)));
    if (!digits) return raw;
    const double kept = numbers::nearestDouble(raw < 0, *digits);
    return std::isfinite(kept) ? kept : raw;
}

}  // namespace

std::vector<Crossing> crossings(const Frame& frame, const std::vector<KeptLine>& lines) {
    std::vector<Crossing> result;
    if (lines.size() < 2) return result;
    const KeptLine& newest = lines.back();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const KeptLine& earlier = lines[i];
        Crossing crossing;
        crossing.earlier = static_cast<int>(i);
        if (newest.k == earlier.k) {
            crossing.meeting = newest.b == earlier.b ? Meeting::same : Meeting::parallel;
            result.push_back(crossing);
            continue;
        }
        // kx + b = k'x + b' at x = (b' - b) / (k - k'); y from the newest line.
        // A difference beyond the largest double is taken of the halves, and
        // the quotient made up for it; a slope's half could underflow to 0.
        double rise = difference(earlier.b, newest.b), run = difference(newest.k, earlier.k);
        double scale = 1;
        if (!std::isfinite(rise)) {
            rise = earlier.b / 2 - newest.b / 2;
            scale *= 2;
        }
        if (!std::isfinite(run)) {
            run = newest.k / 2 - earlier.k / 2;
            scale /= 2;
        }
        const double x = rise / run * scale;
        const double slopeTerm = newest.k * x;
        // Fused, so that kx never overflows where kx + b does not; a level
        // line keeps its b wherever x is, even beyond the largest double.
        const double y = newest.k == 0 ? newest.b : numbers::multiplyAdd(newest.k, x, newest.b);
        crossing.x = x;
        crossing.y = y;
        crossing.twipsX = onPanelScale(frame.xToTwips(x));
        crossing.twipsY = onPanelScale(frame.yToTwips(y));
        crossing.onPanel = std::isfinite(x) && std::isfinite(y) && crossing.twipsX >= Frame::kLineLeft &&
                           crossing.twipsX <= Frame::kLineRight && crossing.twipsY >= 0 &&
                           crossing.twipsY <= Frame::kInsideHeight;
        crossing.text = pointText(x, magnitude(x), y, std::fmax(magnitude(slopeTerm), magnitude(newest.b)));
        result.push_back(crossing);
    }
    return result;
}

std::vector<std::string> legendRows(const std::vector<KeptLine>& lines) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string row = lines[i].equation;
        for (std::size_t j = 0; j < i; ++j) {
            if (lines[j].k != lines[i].k) continue;
            row += lines[j].b == lines[i].b ? " совпадает с " : " ∥ ";
            row += lines[j].equation;
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

// «2 прямые», «5 прямых».
std::string linesCounted(std::size_t count) {
    std::string text = std::to_string(count);
    text += count >= 2 && count <= 4 ? " прямые" : " прямых";
    return text;
}

// «A, B и C».
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " и " : ", ";
        text += items[i];
    }
    return text;
}

std::string pair(const std::string& first, const std::string& second) {
    std::string text = "Прямые ";
    text += first;
    text += " и ";
    text += second;
    return text;
}

}  // namespace

std::string comparisonDescription(const std::vector<KeptLine>& lines, const std::vector<Crossing>& crossings,
                                  const std::optional<KeptLine>& dropped,
                                  const std::string& newestDescription) {
    std::vector<std::string> equations;
    equations.reserve(lines.size());
    for (const KeptLine& line : lines) equations.push_back(line.equationInWords);
    std::string text = "На рисунке ";
    text += linesCounted(lines.size());
    text += ": ";
    text += listed(equations);
    text += '.';
    // Every pair of parallel or equal lines, each pair once, in the order of
    // the legend.
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            if (lines[j].k != lines[i].k) continue;
            text += ' ';
            text += pair(lines[j].equationInWords, lines[i].equationInWords);
            text += lines[j].b == lines[i].b ? " совпадают." : " параллельны.";
        }
    for (const Crossing& crossing : crossings) {
        if (crossing.meeting != Meeting::crossing) continue;
        text += ' ';
        text += pair(lines.back().equationInWords,
                     lines[static_cast<std::size_t>(crossing.earlier)].equationInWords);
        text += " пересекаются в точке ";
        text += crossing.text;
        text += crossing.onPanel ? "." : ", за краем рисунка.";
    }
    if (dropped) {
        text += " Прямая ";
        text += dropped->equationInWords;
        text += " убрана: на рисунке не больше ";
        text += linesCounted(kMostLines);
        text += '.';
    }
    if (!newestDescription.empty()) {
        text += ' ';
        text += newestDescription;
    }
    return text;
}

numbers::Rect legendBox(Corner corner, double width, double height, double margin) {
    const bool left = corner == Corner::topLeft || corner == Corner::bottomLeft;
    const bool top = corner == Corner::topLeft || corner == Corner::topRight;
    const double x = left ? margin : Frame::kInsideWidth - margin - width;
    const double y = top ? margin : Frame::kInsideHeight - margin - height;
    return {x, y, x + width, y + height};
}

namespace {

// The length of the drawn lines inside a box, in twips.
double coveredLength(const Frame& frame, const std::vector<KeptLine>& lines, const numbers::Rect& box) {
    double covered = 0;
    for (const KeptLine& kept : lines) {
        const Frame::Line line = frame.line(kept.k, kept.b);
        double x1 = Frame::kLineLeft, y1 = line.yAt(x1), x2 = Frame::kLineRight, y2 = line.yAt(x2);
        if (numbers::clipSegment(x1, y1, x2, y2, box)) covered += std::hypot(x2 - x1, y2 - y1);
    }
    return covered;
}

// How far a legend's box slides along an edge from one place it tries to the next.
constexpr double kSlideTwips = 60;

}  // namespace

numbers::Rect legendPlace(const Frame& frame, const std::vector<KeptLine>& lines, double width, double height,
                          double margin, const std::vector<numbers::Rect>& captions, double gap) {
    const numbers::Rect corner =
        legendBox(legendCorner(frame, lines, width, height, margin, captions, gap), width, height, margin);
    if (caption_rules::apartFromAll(corner, captions, gap)) return corner;
    const double right = Frame::kInsideWidth - margin - width,
                 bottom = Frame::kInsideHeight - margin - height;
    std::optional<numbers::Rect> best;
    double bestCovered = 0;
    auto consider = [&](double x, double y) {
        const numbers::Rect box{x, y, x + width, y + height};
        if (!caption_rules::apartFromAll(box, captions, gap)) return;
        const double covered = coveredLength(frame, lines, caption_rules::withRoom(box, gap));
        if (best && covered >= bestCovered) return;
        best = box;
        bestCovered = covered;
    };
    for (double y = margin; y <= bottom; y += kSlideTwips) {
        consider(margin, y);
        consider(right, y);
    }
    for (double x = margin; x <= right; x += kSlideTwips) {
        consider(x, margin);
        consider(x, bottom);
    }
    return best ? *best : corner;
}

Corner legendCorner(const Frame& frame, const std::vector<KeptLine>& lines, double width, double height,
                    double margin, const std::vector<numbers::Rect>& captions, double gap) {
    struct Candidate {
        Corner corner;
        double covered;
        bool apart;
    };
    std::vector<Candidate> candidates;
    for (const Corner corner : {Corner::topLeft, Corner::topRight, Corner::bottomLeft, Corner::bottomRight}) {
        const numbers::Rect box = legendBox(corner, width, height, margin);
        candidates.push_back({corner, coveredLength(frame, lines, caption_rules::withRoom(box, gap)),
                              caption_rules::apartFromAll(box, captions, gap)});
    }
    auto best = [&](bool apartOnly) -> std::optional<Corner> {
        std::optional<Candidate> chosen;
        for (const Candidate& candidate : candidates) {
            if (apartOnly && !candidate.apart) continue;
            if (!chosen || candidate.covered < chosen->covered) chosen = candidate;
        }
        if (!chosen) return std::nullopt;
        return chosen->corner;
    };
    if (const std::optional<Corner> corner = best(true)) return *corner;
    return *best(false);
}

// Okabe and Ito's colours for colour-blind readers, darkened to 3:1 on white
// at least, each with a dash of its own.
const std::array<LineStyle, kMostLines - 1>& earlierLineStyles() {
    static const std::array<LineStyle, kMostLines - 1> styles{{
        {200, 82, 0, {8, 4}},           // vermilion, dashes
        {0, 122, 90, {2, 3}},           // bluish green, dots
        {160, 60, 130, {10, 3, 2, 3}},  // reddish purple, dash and dot
        {0, 110, 170, {14, 5}},         // blue, long dashes
        {110, 110, 110, {4, 2, 4, 6}},  // grey, pairs of dashes
    }};
    return styles;
}

}  // namespace plot
