// Any two texts, split at the input's first newline, as k and b: the graph is
// refused exactly when a number is too large or divided by zero, with the
// message that says which, and otherwise everything the panel is given is
// finite, in its place, both ends of the line lie on the line y = kx + b as
// the panel's frame draws it, and each box's note says something exactly when
// its text is not wholly a number or is too small for a double, and shows no
// control character. Its captions, placed with the model's
// fonts, are whole inside the panel, apart, beside their ticks, moved only as
// far as clear, and the words tell what the picture shows.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/check.h"
#include "numbers/conversions.h"
#include "plot/captions.h"
#include "plot/frame.h"
#include "plot/graph.h"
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
// a screen reader is told.
bool hasControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next < 0xA0)) return true;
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
    FUZZ_CHECK(placed.description == "Прямая совпадает с осью X." ||
                   placed.description.starts_with("Прямая " + placed.equation + " "),
               where + ": " + placed.description + " of " + placed.equation);
    const std::string problem = caption_model::placementProblem(*graph, placed);
    FUZZ_CHECK(problem.empty(), where + ": " + problem + "; " + placed.description);
    return 0;
}
