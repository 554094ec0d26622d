#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "numbers/conversions.h"
#include "plot/captions.h"
#include "plot/frame.h"
#include "plot/grid.h"

// A stand-in for the window's measuring of the panel's captions, for the tests
// and the fuzzer of the graph: every character 7 px wide and the glyphs from 3
// to 14 px below the top of their label, about as the panel's bold 13 px face
// sets digits; each label standing and aligned where the layout puts it; the
// panel's inside 503 × 343 px, 3 px kept between captions and 1 px from the
// edge, as the window keeps them.
namespace caption_model {

inline constexpr double kPixel = 15;
inline constexpr double kCharWidth = 7 * kPixel;
inline constexpr double kInkTop = 3 * kPixel;
inline constexpr double kInkBottom = 14 * kPixel;

enum class Align { Left, Right, Center };

// A label's aligned edge, or its centre.
struct Anchor {
    double x;
    Align align;
};

inline constexpr Anchor kRangeTop{2640 + 855, Align::Right};
inline constexpr Anchor kRangeBottom{2880 + 735, Align::Right};
inline constexpr Anchor kIntercept{2880 + 615, Align::Right};
inline constexpr Anchor kXName{7200 + 375 / 2.0, Align::Center};
inline constexpr Anchor kYName{3840 + 375 / 2.0, Align::Center};
inline constexpr Anchor kOrigin{3720 + 375 / 2.0, Align::Center};
inline constexpr double kRangeBottomTop = 4920;
inline constexpr double kXNameTop = 2160;
inline constexpr double kOriginTop = 2280;
inline constexpr double kRootTop = 2760;

inline plot::InkBox inkOf(std::string_view caption, Anchor anchor, double top) {
    const double width = static_cast<double>(caption.size()) * kCharWidth;
    const double left = anchor.align == Align::Left    ? anchor.x
                        : anchor.align == Align::Right ? anchor.x - width
                                                       : anchor.x - width / 2;
    return {left, top + kInkTop, left + width, top + kInkBottom};
}

inline plot::InkBox interceptInk(const plot::Graph& graph) {
    return inkOf(graph.interceptLabelCaption, kIntercept, graph.interceptLabelTop);
}

inline plot::InkBox rootInk(const plot::Graph& graph) {
    return inkOf(graph.rootLabelCaption, {graph.rootLabelLeft, Align::Left}, kRootTop);
}

// A number of the x axis centred on its tick, in the row of the x-intercept
// label; one of the y axis beside its tick as the label of b stands.
inline plot::InkBox numberInk(const plot::AxisNumber& number) {
    if (number.axis == plot::Axis::x) return inkOf(number.caption, {number.tickX, Align::Center}, kRootTop);
    return inkOf(number.caption, kIntercept, number.tickY);
}

// What the window would measure for a graph as computeGraph gives it.
inline plot::CaptionInk measure(const plot::Graph& graph) {
    plot::CaptionInk ink{
        .panelWidth = plot::Frame::kInsideWidth,
        .panelHeight = plot::Frame::kInsideHeight,
        .gap = 3 * kPixel,
        .margin = kPixel,
        .rangeTop = inkOf(graph.rangeTopCaption, kRangeTop, 0),
        .rangeBottom = inkOf(graph.rangeBottomCaption, kRangeBottom, kRangeBottomTop),
        .xName = inkOf("X", kXName, kXNameTop),
        .yName = inkOf("Y", kYName, 0),
        .origin = inkOf("0", kOrigin, kOriginTop),
    };
    if (graph.interceptLabelVisible) ink.intercept = interceptInk(graph);
    if (graph.rootLabelVisible) ink.root = rootInk(graph);
    return ink;
}

inline std::optional<plot::Graph> placedGraph(std::string_view textK, std::string_view textB) {
    std::optional<plot::Graph> graph = plot::computeGraph(textK, textB).graph;
    if (graph) plot::placeCaptions(*graph, measure(*graph));
    return graph;
}

// Both with room for rounding; a slack of 0 holds them to the letter.
inline bool inside(const plot::InkBox& box, const plot::CaptionInk& ink, double slack = 1e-3) {
    return box.left >= ink.margin - slack && box.top >= ink.margin - slack &&
           box.right <= ink.panelWidth - ink.margin + slack &&
           box.bottom <= ink.panelHeight - ink.margin + slack;
}

inline bool apart(const plot::InkBox& a, const plot::InkBox& b, double gap, double slack = 1e-3) {
    return a.right + gap <= b.left + slack || b.right + gap <= a.left + slack ||
           a.bottom + gap <= b.top + slack || b.bottom + gap <= a.top + slack;
}

// Whether a box, with the gap around it, lies wholly to one side of a line
// drawn between two ends: every corner of what of it the line's span holds
// strictly on one side. A slack above 0 lets the line come that much nearer.
inline bool clearOf(const plot::InkBox& box, const plot::LineEnds& line, double gap, double slack = 1e-3) {
    const double x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
    const double room = gap - slack;
    const double left = std::max(box.left - room, std::min(x1, x2));
    const double right = std::min(box.right + room, std::max(x1, x2));
    const double top = std::max(box.top - room, std::min(y1, y2));
    const double bottom = std::min(box.bottom + room, std::max(y1, y2));
    if (left > right || top > bottom) return true;
    int above = 0, below = 0;
    for (const double x : {left, right})
        for (const double y : {top, bottom}) {
            const double side = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
            if (side > 0) ++above;
            if (side < 0) ++below;
        }
    return above == 4 || below == 4;
}

// Whether a box lies at the gap from another or at the margin from an edge.
inline bool againstSomething(const plot::InkBox& box, std::span<const plot::InkBox> others,
                             const plot::CaptionInk& ink) {
    const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
    if (near(box.top, ink.margin) || near(box.bottom, ink.panelHeight - ink.margin)) return true;
    return std::any_of(others.begin(), others.end(), [&](const plot::InkBox& other) {
        return near(box.top, other.bottom + ink.gap) || near(box.bottom, other.top - ink.gap);
    });
}

// Where the words put an x-intercept that its label shows: near 0 where the
// label's one decimal cannot tell it from 0; elsewhere the label's own number
// when that is the value, and otherwise a number within the readout's
// rounding to four decimals, «≈» before it when rounded.
inline std::string rootWordsProblem(const plot::Graph& placed, std::string_view words) {
    const double root = -placed.b / placed.k;
    if (std::fabs(root) < 0.05)
        return words == "около точки 0" ? "" : "the words tell an x-intercept near 0 as a number";
    constexpr std::string_view at = "в точке ";
    constexpr std::string_view about = "≈";
    if (!words.starts_with(at)) return "the words tell no point of the x-intercept";
    words.remove_prefix(at.size());
    const bool rounded = words.starts_with(about);
    if (rounded) words.remove_prefix(about.size());
    const numbers::TextNumber read = numbers::textToNumber(words);
    if (read.length != words.size()) return "the x-intercept in words is no number";
    const double exact = 1e-14 * std::fabs(root);
    if (std::fabs(read.value - root) > (rounded ? 5e-5 : 0) + exact)
        return "the words tell the x-intercept as another number";
    // The panel takes a number written to fifteen digits for the value.
    const bool labelIsValue = numbers::textToNumber(placed.rootLabelCaption).value ==
                              numbers::textToNumber(numbers::doubleToText(root)).value;
    if (labelIsValue && words != placed.rootLabelCaption)
        return "the words tell the x-intercept otherwise than its label, which is the value";
    return {};
}

// The words must tell what the picture shows, and write a slope the way a
// pupil does.
inline std::string descriptionProblem(const plot::Graph& placed) {
    const std::string& text = placed.description;
    if (!text.starts_with("Прямая ")) return "the description is not about the line";
    if (text.find("= 1x") != std::string::npos || text.find("= -1x") != std::string::npos)
        return "the description writes the slope 1 as 1x";
    if (placed.k == 0 || placed.b == 0) return {};
    const std::string_view axis = "ось X ";
    const std::size_t crossing = text.rfind(axis);
    if (crossing == std::string::npos || !text.ends_with(".")) return "the description tells no x-intercept";
    const std::string_view words =
        std::string_view(text).substr(crossing + axis.size(), text.size() - crossing - axis.size() - 1);
    if (placed.rootLabelVisible) return rootWordsProblem(placed, words);
    const std::string_view expected =
        placed.rootTickVisible ? "далеко за пределами рисунка" : "почти в начале координат";
    if (words != expected) return "the description tells another x-intercept than the picture";
    return {};
}

// What must hold of the captions once placed, as a pupil sees them: an empty
// text when it all holds, else what broke.
inline std::string placementProblem(const plot::Graph& computed, const plot::Graph& placed) {
    const plot::CaptionInk ink = measure(computed);

    const bool tickInside =
        computed.rootTickVisible && placed.rootTickX >= 0 && placed.rootTickX <= ink.panelWidth;
    if (placed.rootLabelVisible != tickInside) return "the x-intercept label is shown against its tick";
    if (placed.interceptLabelVisible != computed.interceptLabelVisible)
        return "the label of b found no place";

    std::array<plot::InkBox, 7> shown{ink.rangeTop, ink.rangeBottom, ink.xName, ink.yName, ink.origin};
    std::size_t count = 5;
    if (placed.rootLabelVisible) {
        const plot::InkBox root = rootInk(placed);
        if (placed.rootLabelLeft != computed.rootLabelLeft) {
            if (inside(ink.root, ink)) return "the x-intercept label moved although it fitted";
            const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-2; };
            if (!near(root.left, ink.margin) && !near(root.right, ink.panelWidth - ink.margin))
                return "the x-intercept label slid further than into the panel";
        }
        // Beside its tick: the tick stands over the caption, or just off its
        // end, however it slid.
        if (placed.rootTickX < root.left - 120 - 1e-2 || placed.rootTickX > root.right + ink.margin + 1e-2)
            return "the x-intercept label left its tick";
        shown[count++] = root;
    }
    if (placed.interceptLabelVisible) {
        const plot::InkBox intercept = interceptInk(placed);
        const double moved = double(placed.interceptLabelTop) - double(computed.interceptLabelTop);
        const std::span<const plot::InkBox> others(shown.data(), count);
        const bool fitted = inside(ink.intercept, ink) &&
                            std::all_of(others.begin(), others.end(), [&](const plot::InkBox& other) {
                                return apart(ink.intercept, other, ink.gap);
                            });
        if (fitted && moved != 0) return "the label of b moved although it fitted";
        if (!fitted && !againstSomething(intercept, others, ink))
            return "the label of b is not just clear of what it would overlap";
        if (std::fabs(moved) > 2 * (kInkBottom - kInkTop + ink.gap)) return "the label of b left its tick";
        shown[count++] = intercept;
    }

    for (std::size_t i = 0; i < count; ++i) {
        if (!inside(shown[i], ink)) return "a caption sticks out of the panel";
        for (std::size_t j = i + 1; j < count; ++j)
            if (!apart(shown[i], shown[j], ink.gap)) return "two captions run together";
    }
    return descriptionProblem(placed);
}

}  // namespace caption_model
