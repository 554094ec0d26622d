// Any two texts, split at the input's first newline, as k and b: the graph is
// refused exactly when a number is too large or divided by zero, with the
// message that says which, and otherwise everything the panel is given is
// finite, in its place, both ends of the line lie on the line y = kx + b as
// the panel's frame draws it, and each box's note says something exactly when
// its text is not wholly a number or is too small for a double, and shows no
// control character. Its captions, placed with the model's
// fonts, are whole inside the panel, apart, beside their ticks, moved only as
// far as clear, and the words tell what the picture shows, never a rounded
// x-intercept as if exact. The numbers of the
// axes are kept exactly where they keep the same rules. A point traced on the
// line stands on its visible part wherever the pointer or the keys put it,
// stops at its ends, and its coordinates read back as its values. Compared
// as the newest of six lines, it crosses each earlier one at a point whose
// coordinates are numbers that read back as the point's, on the panel only
// where they are finite, and the words for the comparison are valid UTF-8.
// Its sound, on a shortened sweep, lasts that sweep, stays within its peak,
// ticks where it crosses the y axis and only within the sweep, and the tone
// of its point (0; b) has a pitch and a side within the panel's.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/check.h"
#include "numbers/conversions.h"
#include "plot/captions.h"
#include "plot/compare.h"
#include "plot/frame.h"
#include "plot/graph.h"
#include "plot/grid.h"
#include "plot/line_sound.h"
#include "plot/trace.h"
#include "tests/plot/caption_model.h"
#include "tests/plot/line_check.h"
#include "tests/plot/range_for.h"

namespace {

std::string rangeCaption(double range, int exponent) {
    if (range <= 1000000) return std::to_string(static_cast<long long>(range));
    return "1E+" + std::to_string(exponent);
}

bool allBlank(std::string_view text) {
    std::size_t i = 0;
    while (std::size_t length = numbers::blankLength(text, i)) i += length;
    return i == text.size();
}

// A control character would not show in a tooltip, and a NUL would end what
// a screen reader is told; an embedding, override or isolate would turn the
// note's words round.
bool hasControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next < 0xA0)) return true;
        if (numbers::reorderingMarkLength(text, i) > 0) return true;
    }
    return false;
}

// A box says nothing about a blank text or one that is a number and nothing
// else; otherwise it says that there is no number, or the value it took and
// whether the number was too small for a double.
void checkNote(std::string_view text, const numbers::TextNumber& read, const std::string& note,
               const std::string& where) {
    const bool wholly = read.length > 0 && allBlank(text.substr(read.length)) && !read.yuAsSeparator &&
                        !read.beAsSeparator && !read.underflow;
    const std::string said = where + ": " + fuzz::quoted(note);
    FUZZ_CHECK(!hasControlCharacter(note), said);
    if (allBlank(text) || wholly) {
        FUZZ_CHECK(note.empty(), said);
    } else if (read.length == 0) {
        // Turned round, the box may show a number: the note quotes the text.
        if (numbers::firstReorderingMark(text) != std::string_view::npos)
            FUZZ_CHECK(note.starts_with("Здесь нет числа, взято 0; «") && note.ends_with("» — не число."),
                       said);
        else
            FUZZ_CHECK(note == "Здесь нет числа, взято 0.", said);
    } else {
        const std::string value = "Прочитано как " + numbers::doubleToText(read.value);
        FUZZ_CHECK(note.starts_with(value + " (") || note.starts_with(value + ";") ||
                       note.starts_with(value + ":") || note == value + ".",
                   said);
        FUZZ_CHECK(note.ends_with("."), said);
        // What the note says of the number comes before the quoted rest,
        // which may hold any words.
        const std::size_t quote = note.find("; «");
        const std::string_view head =
            std::string_view(note).substr(0, quote == std::string::npos ? note.size() - 1 : quote);
        FUZZ_CHECK(head.ends_with(": число слишком мало") == read.underflow, said);
    }
}

std::string point(float x, float y) {
    return "(" + fuzz::exact(double(x)) + ", " + fuzz::exact(double(y)) + ")";
}

// Every number the graph's captions and its line leave room for is kept, in
// the order given, and no other: kept, it is whole inside the panel, apart
// from every caption shown and every number kept before it, and the gap away
// from the line; left out, it is not.
void checkAxisNumbers(const plot::Frame& frame, const plot::Graph& placed, const std::string& where) {
    const std::vector<plot::AxisNumber> numbers = plot::axisNumbers(frame);
    std::vector<plot::InkBox> boxes;
    boxes.reserve(numbers.size());
    for (const plot::AxisNumber& number : numbers) boxes.push_back(caption_model::numberInk(number));
    const plot::CaptionInk ink = caption_model::measure(placed);
    const plot::LineEnds line{placed.x1, placed.y1, placed.x2, placed.y2};
    const std::vector<bool> kept = plot::keptAxisNumbers(boxes, placed, ink, {line});
    FUZZ_CHECK(kept.size() == numbers.size(), where + ": a decision for every number");
    std::vector<plot::InkBox> shown{ink.rangeTop, ink.rangeBottom, ink.xName, ink.yName, ink.origin};
    if (placed.interceptLabelVisible) shown.push_back(ink.intercept);
    if (placed.rootLabelVisible) shown.push_back(ink.root);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto fits = [&](double slack) {
            bool apart = true;
            for (const plot::InkBox& other : shown)
                apart = apart && caption_model::apart(boxes[i], other, ink.gap, slack);
            return apart && caption_model::inside(boxes[i], ink, slack) &&
                   caption_model::clearOf(boxes[i], line, ink.gap, slack);
        };
        const std::string number = where + ": the number " + numbers[i].caption;
        if (kept[i]) {
            FUZZ_CHECK(fits(1e-3), number + " is kept where it does not fit");
            shown.push_back(boxes[i]);
        } else {
            FUZZ_CHECK(!fits(0), number + " is left out where it fits");
        }
    }
}

using plot::TraceAxis;
using plot::TracePoint;

constexpr double kStepTwips = plot::Frame::kRangeTwips / 100;

bool samePoint(const TracePoint& a, const TracePoint& b) {
    return a.onStep == b.onStep && a.steps == b.steps && a.x == b.x && a.y == b.y;
}

// A traced point stands on the drawn line inside the panel. The coordinate
// on its step reads back as its value exactly; the other, written to four
// decimals at most, within that rounding and the rounding of its terms.
void checkTracePoint(const plot::Frame::Line& line, const TracePoint& traced, double k, double b,
                     const std::string& where) {
    using plot::Frame;
    // Written only for a finding: the check runs for every point of every walk.
    const auto at = [&] {
        return where + " " + plot::readoutText(traced) + " at " + point(traced.twipsX, traced.twipsY);
    };
    constexpr double slack = 1e-2;
    FUZZ_CHECK(traced.twipsX >= Frame::kLineLeft - slack && traced.twipsX <= Frame::kLineRight + slack &&
                   traced.twipsY >= -slack && traced.twipsY <= Frame::kInsideHeight + slack,
               at() + " is off the visible part");
    FUZZ_CHECK(checkLineEnd(line, traced.twipsX, traced.twipsY).onTheLine(), at() + " is off the line");

    const bool onX = traced.onStep == TraceAxis::x;
    const double stepped = onX ? traced.x : traced.y;
    const double computed = onX ? traced.y : traced.x;
    FUZZ_CHECK(numbers::textToNumber(onX ? traced.xText : traced.yText).value == stepped,
               at() + ": the coordinate on its step reads back as another value");
    const auto magnitude = [](double value) { return std::fmin(std::fabs(value), DBL_MAX); };
    const double terms =
        onX ? std::fmax(std::fmax(magnitude(k * traced.x), std::fabs(b)), std::fabs(traced.y))
            : std::fmax(std::fmax(magnitude(traced.y / k), magnitude(b / k)), std::fabs(traced.x));
    const std::string& text = onX ? traced.yText : traced.xText;
    const double read = numbers::textToNumber(text).value;
    const double allowed = (traced.rounded ? 5e-5 : 0) + 1e-14 * terms + 1e-15 * std::fabs(computed);
    FUZZ_CHECK(std::fabs(read - computed) <= allowed,
               at() + ": " + text + " for " + fuzz::exact(computed) + ", terms up to " + fuzz::exact(terms));
    const std::size_t comma = text.find(',');
    FUZZ_CHECK(!traced.rounded || ((comma == std::string::npos || text.size() - comma - 1 <= 4) &&
                                   text.find('E') == std::string::npos),
               at() + ": rounded to more than four decimals");
}

// Whether the point of a step, where the line crosses it, lies well inside
// the visible part: further in than the rounding the trace allows for.
bool wellInside(const plot::Frame::Line& line, TraceAxis axis, int steps) {
    using plot::Frame;
    const double x = axis == TraceAxis::x ? Frame::kOriginX + steps * kStepTwips
                                          : line.xAt(Frame::kOriginY - steps * kStepTwips);
    const double y = axis == TraceAxis::x ? line.yAt(x) : Frame::kOriginY - steps * kStepTwips;
    constexpr double margin = 1e-5;
    return x > Frame::kLineLeft + margin && x < Frame::kLineRight - margin && y > margin &&
           y < Frame::kInsideHeight - margin;
}

// Shift with an arrow moves the point a cell at a time the arrow's way until
// it stops at the end of the visible part, on its last step there; the arrow
// alone moves it no further.
void walkToTheEnd(const plot::Trace& trace, const plot::Frame::Line& line, TracePoint point,
                  plot::TraceKey cell, plot::TraceKey step, TraceAxis axis, int direction, double k, double b,
                  const std::string& where) {
    const auto along = [&](const TracePoint& p) { return direction * (axis == TraceAxis::x ? p.x : p.y); };
    int presses = 0;
    for (;; ++presses) {
        FUZZ_CHECK(presses < 40, where + ": the point never stops");
        const TracePoint next = trace.moved(point, cell);
        if (samePoint(next, point)) break;
        checkTracePoint(line, next, k, b, where);
        FUZZ_CHECK(along(next) > along(point),
                   where + ": the point went the other way to " + plot::readoutText(next));
        point = next;
    }
    FUZZ_CHECK(samePoint(trace.moved(point, step), point),
               where + ": a step beyond " + plot::readoutText(point));
    if (point.onStep == axis)
        FUZZ_CHECK(!wellInside(line, axis, point.steps + direction),
                   where + ": stopped at " + plot::readoutText(point) + " before the end");
}

void checkTrace(const plot::Frame& frame, double k, double b, const std::string& where) {
    using plot::Frame;
    using plot::TraceKey;
    const plot::Trace trace(frame, k, b);
    const Frame::Line line = frame.line(k, b);

    const TracePoint home = trace.yIntercept();
    checkTracePoint(line, home, k, b, where + ", Home");
    FUZZ_CHECK(home.xText == "0", where + ", Home");

    const std::optional<TracePoint> end = trace.xIntercept();
    if (end) {
        checkTracePoint(line, *end, k, b, where + ", End");
        FUZZ_CHECK(end->yText == "0", where + ", End");
    }
    const double rootX = line.rootX();
    if (k == 0)
        FUZZ_CHECK(!end, where + ": an End on a horizontal line");
    else if (std::fabs(rootX - Frame::kLineLeft) > 1e-3 && std::fabs(rootX - Frame::kLineRight) > 1e-3)
        FUZZ_CHECK(end.has_value() == (rootX > Frame::kLineLeft && rootX < Frame::kLineRight),
                   where + ": End against the x-intercept at " + fuzz::exact(rootX));

    // Where the pointer is, across the panel and far off it: only its x
    // counts, or only its y on a steep line.
    struct Pointer {
        double x, y;
        const char* where;
    };
    for (const Pointer& pointer :
         {Pointer{0, 0, "the top left corner"},
          Pointer{Frame::kInsideWidth, Frame::kInsideHeight, "the bottom right corner"},
          Pointer{Frame::kOriginX, Frame::kOriginY, "the origin"}, Pointer{2000, 4000, "(2000; 4000)"},
          Pointer{-1e9, 1e9, "far off"}}) {
        const std::string there = where + ", the pointer at " + pointer.where;
        const TracePoint nearest = trace.nearest(pointer.x, pointer.y);
        checkTracePoint(line, nearest, k, b, there);
        const TracePoint elsewhere = trace.steep() ? trace.nearest(pointer.x + 1000, pointer.y)
                                                   : trace.nearest(pointer.x, pointer.y + 1000);
        FUZZ_CHECK(samePoint(elsewhere, nearest), there + ": the other coordinate of the pointer counts");
    }

    // A step and a cell each way from Home, then the ends: the pointer held
    // far off gives a flat line's ends in x and a steep line's in y; a steep
    // line's few steps of x are walked.
    for (const TraceKey key : {TraceKey::right, TraceKey::left, TraceKey::shiftRight, TraceKey::shiftLeft}) {
        const TracePoint next = trace.moved(home, key);
        checkTracePoint(line, next, k, b, where + ", a key from Home");
        const bool rightwards = key == TraceKey::right || key == TraceKey::shiftRight;
        FUZZ_CHECK(samePoint(next, home) || (next.x > home.x) == rightwards,
                   where + ": a key from Home went the other way to " + plot::readoutText(next));
    }
    const bool steep = trace.steep();
    walkToTheEnd(trace, line, steep ? home : trace.nearest(1e9, 0), TraceKey::shiftRight, TraceKey::right,
                 TraceAxis::x, 1, k, b, where + ", Right");
    walkToTheEnd(trace, line, steep ? home : trace.nearest(-1e9, 0), TraceKey::shiftLeft, TraceKey::left,
                 TraceAxis::x, -1, k, b, where + ", Left");
    const TracePoint start = trace.nearest(Frame::kOriginX, Frame::kOriginY);
    if (steep) {
        walkToTheEnd(trace, line, trace.nearest(0, -1e9), TraceKey::shiftUp, TraceKey::up, TraceAxis::y, 1, k,
                     b, where + ", Up");
        walkToTheEnd(trace, line, trace.nearest(0, 1e9), TraceKey::shiftDown, TraceKey::down, TraceAxis::y,
                     -1, k, b, where + ", Down");
    } else {
        for (const TraceKey key : {TraceKey::up, TraceKey::down, TraceKey::shiftUp, TraceKey::shiftDown})
            FUZZ_CHECK(samePoint(trace.moved(start, key), start),
                       where + ": Up or Down moved a point on a flat line");
    }
}

// A coordinate of a crossing as the text writes it: a number within its
// rounding, or the bound of the doubles it passes.
void checkCrossingCoordinate(std::string_view text, double value, double terms, const std::string& where) {
    if (!std::isfinite(value)) {
        FUZZ_CHECK(text == (value > 0 ? "> 1E+308" : "< -1E+308"), where);
        return;
    }
    const bool rounded = text.starts_with("≈");
    if (rounded) text.remove_prefix(std::string_view("≈").size());
    const numbers::TextNumber read = numbers::textToNumber(text);
    FUZZ_CHECK(read.length == text.size(), where);
    const double allowed = (rounded ? 5e-5 : 0) + 1e-14 * terms + 1e-15 * std::fabs(value);
    FUZZ_CHECK(std::fabs(read.value - value) <= allowed, where + " for " + fuzz::exact(value));
}

// The line as the newest of six, after a seventh that is dropped for it:
// against lines of its own, one of its slope but one bit, one of its slope,
// and far ones whose differences from it may pass the largest double.
void checkComparison(double k, double b, const plot::Graph& placed, const std::string& where) {
    using plot::KeptLine;
    std::vector<KeptLine> pressed{{-1, 1, "y = -x + 1", "y = -x + 1"},
                                  {1, 0, "y = x", "y = x"},
                                  {0, 1e308, "y = 1E+308", "y = 1E+308"},
                                  {-1e-300, -1e308, "y = -1E-300x - 1E+308", "y = -1E-300x - 1E+308"},
                                  {std::nextafter(k, 0.0), -b, "y = k'x - b", "y = k'x - b"},
                                  {k, b / 2, "y = kx + b/2", "y = kx + b/2"},
                                  {k, b, placed.equation, placed.equationInWords}};
    plot::KeptLines kept;
    for (KeptLine& line : pressed) kept = plot::withNewest(kept.lines, std::move(line));
    const std::vector<KeptLine>& lines = kept.lines;
    const std::optional<plot::Frame> frame = plot::Frame::forIntercept(plot::rangeIntercept(lines));
    FUZZ_CHECK(frame && lines.size() == plot::kMostLines && kept.dropped, where + ": six lines compared");
    const std::vector<plot::Crossing> found = plot::crossings(*frame, lines);
    FUZZ_CHECK(found.size() + 1 == lines.size(), where + ": a crossing for each earlier line");
    for (const plot::Crossing& crossing : found) {
        const KeptLine& earlier = lines[static_cast<std::size_t>(crossing.earlier)];
        const std::string against =
            where + " against " + earlier.equation + ": " + fuzz::quoted(crossing.text);
        FUZZ_CHECK((crossing.meeting == plot::Meeting::crossing) == (earlier.k != k), against);
        if (crossing.meeting != plot::Meeting::crossing) continue;
        FUZZ_CHECK(!std::isnan(crossing.x) && !std::isnan(crossing.y) && !std::isnan(crossing.twipsX) &&
                       !std::isnan(crossing.twipsY),
                   against + " at " + fuzz::exact(crossing.x) + ", " + fuzz::exact(crossing.y));
        FUZZ_CHECK(!crossing.onPanel || (std::isfinite(crossing.x) && std::isfinite(crossing.y) &&
                                         std::isfinite(crossing.twipsX) && std::isfinite(crossing.twipsY)),
                   against + " is on the panel");
        const std::string_view text = crossing.text;
        const std::size_t semicolon = text.find("; ");
        FUZZ_CHECK(text.starts_with('(') && text.ends_with(')') && semicolon != std::string_view::npos,
                   against);
        const auto magnitude = [](double value) { return std::fmin(std::fabs(value), DBL_MAX); };
        checkCrossingCoordinate(text.substr(1, semicolon - 1), crossing.x, magnitude(crossing.x), against);
        checkCrossingCoordinate(text.substr(semicolon + 2, text.size() - semicolon - 3), crossing.y,
                                std::fmax(magnitude(k * crossing.x), std::fabs(b)), against);
    }
    const std::string description =
        plot::comparisonDescription(lines, found, kept.dropped, placed.description);
    FUZZ_CHECK(fuzz::validUtf8(description) && !hasControlCharacter(description),
               where + ": " + fuzz::quoted(description));
}

// A full sweep of 3 s would take the fuzzer's time from the rest; every
// length and moment of a sweep scales with it, so a short one takes the
// same paths.
constexpr double kFuzzSweepSeconds = 0.02;

std::size_t loudestSample(const plot::Pcm& pcm) {
    int loudest = 0;
    for (const std::int16_t sample : pcm.samples) loudest = std::max(loudest, std::abs(int(sample)));
    return static_cast<std::size_t>(loudest);
}

// Whether a tick sounds: a burst of 6 kHz at an eighth of full scale, whose
// second difference, left and right taken together, grows to 0,086 of full
// scale, where that of the highest tone stays below 0,017.
bool ticks(const plot::Pcm& sound) {
    constexpr double kThreshold = 0.04 * INT16_MAX;
    const auto at = [&sound](std::size_t frame, std::size_t channel) {
        return static_cast<double>(sound.samples[2 * frame + channel]);
    };
    for (std::size_t i = 1; i + 1 < sound.frames(); ++i) {
        const auto change = [&](std::size_t channel) {
            return at(i + 1, channel) - 2 * at(i, channel) + at(i - 1, channel);
        };
        if (std::hypot(change(0), change(1)) > kThreshold) return true;
    }
    return false;
}

// The line's own frame holds b within its range, so (0; b) is always on its
// visible part and its sound always has the y axis's tick.
void checkSound(const plot::Frame& frame, double k, double b, const std::string& where) {
    const auto peak = static_cast<std::size_t>(std::lround(plot::kPeakLevel * INT16_MAX));
    const std::vector<plot::KeptLine> lines{{k, b, "y", "y", -1}};
    const plot::Pcm sound = plot::lineSound(frame, lines, kFuzzSweepSeconds);
    const auto sweepFrames =
        static_cast<std::size_t>(std::lround(kFuzzSweepSeconds * plot::Pcm::kSampleRate));
    FUZZ_CHECK(sound.frames() == sweepFrames && sound.samples.size() == 2 * sweepFrames,
               where + ": " + std::to_string(sound.frames()) + " frames of sound");
    const std::size_t loudest = loudestSample(sound);
    FUZZ_CHECK(loudest <= peak && loudest > peak / 16,
               where + ": the loudest sample " + std::to_string(loudest));
    FUZZ_CHECK(ticks(sound), where + ": the y axis's tick");
    // A point's tone has a fixed length, too long to play for every input;
    // its pitch and side are what a point's numbers change.
    const double pitch = plot::pitchAt(frame, b), pan = plot::panAt(frame, 0);
    FUZZ_CHECK(pitch >= 205 && pitch <= 1806 && pan > 0 && pan < 1,
               where + ": the point's tone at " + fuzz::exact(pitch) + " Hz, " + fuzz::exact(pan));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view textK = input.substr(0, newline);
    const std::string_view textB =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    const std::string where = "k " + fuzz::quoted(textK) + ", b " + fuzz::quoted(textB);

    const numbers::TextNumber readK = numbers::textToNumber(textK);
    const numbers::TextNumber readB = numbers::textToNumber(textB);
    const plot::GraphResult result = plot::computeGraph(textK, textB);
    const std::optional<plot::Graph>& graph = result.graph;
    std::string_view refusal;
    for (const numbers::TextNumber& read : {readK, readB}) {
        if (refusal.empty() && read.divisionByZero) refusal = plot::kDivisionByZeroMessage;
        if (refusal.empty() && read.overflow) refusal = plot::kNumberTooLargeMessage;
    }
    if (refusal.empty() && std::fabs(readB.value) > 1e308) refusal = plot::kNumberTooLargeMessage;
    FUZZ_CHECK(graph.has_value() == refusal.empty(), where + (graph ? ": drawn" : ": refused"));
    if (!graph) {
        FUZZ_CHECK(result.message == refusal, where + ": " + std::string(result.message));
        return 0;
    }
    checkNote(textK, readK, graph->noteK, where + ", the note of k");
    checkNote(textB, readB, graph->noteB, where + ", the note of b");

    using plot::Frame;
    const double k = readK.value;
    const double b = readB.value;
    const auto [range, exponent] = *rangeFor(b);
    const std::optional<Frame> frame = Frame::forIntercept(b);
    FUZZ_CHECK(frame && frame->range() == range && frame->exponent() == exponent,
               where + ": the frame's range against 1E+" + std::to_string(exponent));
    const Frame::Line line = frame->line(k, b);

    FUZZ_CHECK(graph->rangeTopCaption == rangeCaption(range, exponent),
               where + ": " + graph->rangeTopCaption);
    FUZZ_CHECK(graph->rangeBottomCaption == "-" + graph->rangeTopCaption,
               where + ": " + graph->rangeBottomCaption);

    FUZZ_CHECK(graph->interceptLabelVisible == (b != 0 && std::fabs(b) != range), where);
    FUZZ_CHECK(graph->interceptTickY >= Frame::kOriginY - Frame::kRangeTwips &&
                   graph->interceptTickY <= Frame::kOriginY + Frame::kRangeTwips,
               where + ": tick of b at " + fuzz::exact(double(graph->interceptTickY)));
    if (graph->interceptLabelVisible) {
        FUZZ_CHECK(graph->interceptLabelTop == graph->interceptTickY,
                   where + ": the label of b beside its tick");
        FUZZ_CHECK(!graph->interceptLabelCaption.empty(), where);
    }

    FUZZ_CHECK(graph->rootTickVisible == (k != 0 && line.rise != 0), where);
    FUZZ_CHECK(graph->rootLabelVisible == graph->rootTickVisible, where);
    if (graph->rootTickVisible) {
        FUZZ_CHECK(std::isfinite(graph->rootTickX) && std::isfinite(graph->rootLabelLeft),
                   where + ": root at " + fuzz::exact(double(graph->rootTickX)));
        const std::string& caption = graph->rootLabelCaption;
        const std::size_t firstDigit = caption.starts_with('-') ? 1 : 0;
        FUZZ_CHECK(caption.size() > firstDigit && caption[firstDigit] >= '0' && caption[firstDigit] <= '9',
                   where + ": root caption " + fuzz::quoted(caption));
    }

    // An end is either at the panel's edge or moved along the line towards
    // the y axis.
    FUZZ_CHECK(graph->x1 >= Frame::kLineLeft && graph->x1 <= Frame::kOriginX,
               where + ": first end " + point(graph->x1, graph->y1));
    FUZZ_CHECK(graph->x2 >= Frame::kOriginX && graph->x2 <= Frame::kLineRight,
               where + ": second end " + point(graph->x2, graph->y2));

    for (const auto& [x, y] : {std::pair{graph->x1, graph->y1}, std::pair{graph->x2, graph->y2}}) {
        FUZZ_CHECK(std::isfinite(x) && std::isfinite(y), where + ": end " + point(x, y));
        const LineEndCheck end = checkLineEnd(line, x, y);
        FUZZ_CHECK(end.onTheLine(),
                   where + ": the end " + point(x, y) + " is " + fuzz::exact(end.distance) + " off the line");
    }

    FUZZ_CHECK(
        graph->equation.starts_with("y = ") && graph->equation.find_first_of("/.") == std::string::npos,
        where + ": equation " + fuzz::quoted(graph->equation));

    plot::Graph placed = *graph;
    plot::placeCaptions(placed, caption_model::measure(*graph));
    FUZZ_CHECK(placed.equationInWords.starts_with("y = ") && fuzz::validUtf8(placed.equationInWords) &&
                   !hasControlCharacter(placed.equationInWords),
               where + ": equation in words " + fuzz::quoted(placed.equationInWords));
    FUZZ_CHECK(placed.description == "Прямая совпадает с осью X." ||
                   placed.description.starts_with("Прямая " + placed.equationInWords + " "),
               where + ": " + placed.description + " of " + placed.equationInWords);
    const std::string problem = caption_model::placementProblem(*graph, placed);
    FUZZ_CHECK(problem.empty(), where + ": " + problem + "; " + placed.description);
    checkAxisNumbers(*frame, placed, where);
    checkTrace(*frame, k, b, where);
    checkComparison(k, b, placed, where);
    checkSound(*frame, k, b, where);
    return 0;
}
