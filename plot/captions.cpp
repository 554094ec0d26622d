#include "plot/captions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "numbers/segment_clip.h"
#include "plot/caption_rules.h"
#include "plot/number_words.h"

namespace plot {

namespace caption_rules {

namespace {

// Room for the rounding of sums of twips: far below any pixel.
constexpr double kSlack = 1e-6;

}  // namespace

bool apart(const InkBox& a, const InkBox& b, double gap) {
    return a.right + gap <= b.left + kSlack || b.right + gap <= a.left + kSlack ||
           a.bottom + gap <= b.top + kSlack || b.bottom + gap <= a.top + kSlack;
}

bool inside(const InkBox& box, const CaptionInk& ink) {
    return box.left >= ink.margin - kSlack && box.top >= ink.margin - kSlack &&
           box.right <= ink.panelWidth - ink.margin + kSlack &&
           box.bottom <= ink.panelHeight - ink.margin + kSlack;
}

std::vector<InkBox> fixedCaptions(const CaptionInk& ink) {
    return {ink.rangeTop, ink.rangeBottom, ink.xName, ink.yName, ink.origin};
}

std::vector<InkBox> graphCaptions(const Graph& placed, const CaptionInk& placedInk) {
    std::vector<InkBox> shown = fixedCaptions(placedInk);
    if (placed.interceptLabelVisible) shown.push_back(placedInk.intercept);
    if (placed.rootLabelVisible) shown.push_back(placedInk.root);
    return shown;
}

bool apartFromAll(const InkBox& box, const std::vector<InkBox>& others, double gap) {
    return std::all_of(others.begin(), others.end(),
                       [&](const InkBox& other) { return apart(box, other, gap); });
}

InkBox withRoom(const InkBox& box, double gap) {
    return {box.left - gap, box.top - gap, box.right + gap, box.bottom + gap};
}

// A line just the gap away is clear, as a caption just the gap away is apart.
bool clearOfLines(const InkBox& box, const std::vector<LineEnds>& lines, double gap) {
    const InkBox room = withRoom(box, gap - kSlack);
    return std::none_of(lines.begin(), lines.end(), [&room](const LineEnds& line) {
        double x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
        return numbers::clipSegment(x1, y1, x2, y2, room);
    });
}

}  // namespace caption_rules

namespace {

using caption_rules::apartFromAll;
using caption_rules::inside;

InkBox shifted(InkBox box, double dx, double dy) {
    box.left += dx;
    box.right += dx;
    box.top += dy;
    box.bottom += dy;
    return box;
}

// How far the x-intercept label slides along the x axis to lie inside the
// panel; nothing when it is wider than the panel.
std::optional<double> slideInward(const InkBox& box, const CaptionInk& ink) {
    double dx = 0;
    if (box.left < ink.margin) dx = ink.margin - box.left;
    if (box.right + dx > ink.panelWidth - ink.margin) dx = ink.panelWidth - ink.margin - box.right;
    if (!inside(shifted(box, dx, 0), ink)) return std::nullopt;
    return dx;
}

// The shortest move up or down that puts the box inside the panel and clear of
// every other caption. The nearest free place is where the box stays, or where
// it touches an edge of the panel or the room kept around another caption; so
// those are the only moves worth trying.
std::optional<double> moveClear(const InkBox& box, const std::vector<InkBox>& others, const CaptionInk& ink) {
    std::vector<double> moves{0, ink.margin - box.top, ink.panelHeight - ink.margin - box.bottom};
    for (const InkBox& other : others) {
        moves.push_back(other.bottom + ink.gap - box.top);
        moves.push_back(other.top - ink.gap - box.bottom);
    }
    // Of two moves as long, the one upwards: towards the x axis or away from
    // the bottom edge.
    std::sort(moves.begin(), moves.end(), [](double a, double b) {
        return std::fabs(a) != std::fabs(b) ? std::fabs(a) < std::fabs(b) : a < b;
    });
    for (const double dy : moves) {
        const InkBox moved = shifted(box, 0, dy);
        if (inside(moved, ink) && apartFromAll(moved, others, ink.gap)) return dy;
    }
    return std::nullopt;
}

}  // namespace

void placeCaptions(Graph& graph, const CaptionInk& ink) {
    std::vector<InkBox> others = caption_rules::fixedCaptions(ink);

    if (graph.rootLabelVisible) {
        const bool tickInside = graph.rootTickX >= 0 && graph.rootTickX <= ink.panelWidth;
        const std::optional<double> dx = tickInside ? slideInward(ink.root, ink) : std::nullopt;
        graph.rootLabelVisible = dx.has_value();
        if (dx) {
            graph.rootLabelLeft = static_cast<float>(graph.rootLabelLeft + *dx);
            others.push_back(shifted(ink.root, *dx, 0));
        }
    }

    if (graph.interceptLabelVisible) {
        const std::optional<double> dy = moveClear(ink.intercept, others, ink);
        graph.interceptLabelVisible = dy.has_value();
        if (dy) graph.interceptLabelTop = static_cast<float>(graph.interceptLabelTop + *dy);
    }

    graph.description = graphDescription(graph);
}

}  // namespace plot
