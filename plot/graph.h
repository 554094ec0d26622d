#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the panel shows for one press of the plot button, computed from the two
// entry texts alone. Every coordinate is in twips inside the panel (y
// downwards) and already rounded to single precision, as it is assigned.
// The captions stand where the layout's rules put them until placeCaptions
// (plot/captions.h) has seen their measured glyphs.
namespace plot {

class Frame;

struct Graph {
    // The slope and the intercept as read from the texts.
    double k = 0;
    double b = 0;
    // The intercept its y range was chosen from: b, or a larger one when
    // the panel shows other lines too.
    double rangeIntercept = 0;

    // Range labels at the top and the bottom of the y axis.
    std::string rangeTopCaption;     // Label1(3)
    std::string rangeBottomCaption;  // Label1(5)

    // The label of b and its tick on the y axis.
    bool interceptLabelVisible = false;  // Label1(4)
    std::string interceptLabelCaption;
    float interceptLabelTop = 0;
    float interceptTickY = 0;  // Line5: y1 = y2

    // The x-intercept: its tick and its label.
    bool rootTickVisible = false;   // Line7
    float rootTickX = 0;            // Line7: x1 = x2
    bool rootLabelVisible = false;  // Label1(6)
    float rootLabelLeft = 0;
    std::string rootLabelCaption;

    // The end points of the graph line, Line3.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    // The line's equation as a pupil writes it, "y = x + 5", in the panel's
    // number format, for the picture: its legend and its table of values.
    std::string equation;
    // The same in words (plot/number_words.h), "y = 1/3x - 2": what names a
    // saved picture and what the description says, and b as it says it.
    std::string equationInWords;
    std::string interceptInWords;

    // The panel's picture told in words, for a screen reader; written by
    // placeCaptions, from what the picture ends up showing.
    std::string description;

    // What each entry box says about its text: empty when it is wholly a
    // number (or blank), otherwise what was read and what was not.
    std::string noteK;  // Text1
    std::string noteB;  // Text2
};

inline constexpr std::string_view kNumberTooLargeMessage = "Слишком большое число. Введите k и b поменьше.";
inline constexpr std::string_view kDivisionByZeroMessage = "На ноль делить нельзя.";

// The entry boxes, for the one whose text stops a press.
enum class EntryBox { k, b };  // Text1, Text2

// One press: the graph, or the message that says why there is none and the
// box whose text it is about, which the window marks with that message.
struct GraphResult {
    std::optional<Graph> graph;
    std::string_view message;  // when there is no graph
    EntryBox faultyBox{};      // when there is no graph
};

// Until a press draws again, the panel still shows the graph of the numbers
// before a refused press, and its description says so first.
inline constexpr std::string_view kEarlierGraphPrefix = "Прежний график: ";

// The description of the panel after a refused press: that of the graph it
// still shows, told as the earlier one. Empty while no graph was drawn, and
// unchanged when the panel already tells of an earlier graph.
std::string earlierGraphDescription(std::string_view description);

// No graph when a text holds a number beyond the range of a double, or when b
// is so large that its range would be (kNumberTooLargeMessage), or when a text
// is a fraction with a zero denominator (kDivisionByZeroMessage). The text of
// k is looked at before that of b.
//
// Beside other lines, the y range is chosen from the largest |b| among them
// (rangeFrom) when that is larger than this line's.
GraphResult computeGraph(std::string_view textK, std::string_view textB, double rangeFrom = 0);

// The ends of the line y = kx + b in a frame, at the left and the right end
// of the drawn line, in single precision: an end whose y does not fit is
// moved along the line to where it does.
struct LineEnds {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
LineEnds drawnLine(const Frame& frame, double k, double b);

}  // namespace plot
