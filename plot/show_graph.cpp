/*
 * Turns the pupil's two texts into controls on the form, then lets keys and pointer trace a point
 * along the line drawn. A press of the button runs computeGraph, and its result goes either to
 * showRefusal or, once its captions are placed, to showGraph. PanelState carries what the handlers
 * share: showGraph stores the graph, its description and its cell there, and the grid, key and
 * pointer handlers work from them. A point is held as a step of the line, and showPoint is where
 * it becomes a marker, a readout and spoken words.
 */
#include "plot/show_graph.h"

#include <algorithm>

#include "plot/caption_rules.h"
#include "plot/captions.h"
#include "plot/frame.h"
#include "plot/grid.h"
#include "runtime/form.h"

namespace plot {

namespace {

// The caption need not be the one the label holds now, so a new graph can be measured before any
// control is changed.
InkBox inkOf(const runtime::Label& label, std::string_view caption, float left, float top) {
    return label.inkAt(caption, left, top);
}

// For the labels that showGraph leaves alone: the axis names and the origin.
InkBox inkAsItStands(const runtime::Label& label) {
    return inkOf(label, label.caption(), label.left(), label.top());
}

// Where the glyphs of every caption on the panel stand with the graph's
// captions and positions, set in the window's fonts at the layout's own size:
// the placement is the same at every zoom.
CaptionInk measureCaptions(const form1::Form1& form, const Graph& graph) {
    const runtime::CaptionRoom room = form.Picture1.captionRoom();
    const runtime::Label& rangeTop = form.Label1(3);
    const runtime::Label& rangeBottom = form.Label1(5);
    const runtime::Label& intercept = form.Label1(4);
    const runtime::Label& root = form.Label1(6);
    CaptionInk ink{
        .panelWidth = room.width,
        .panelHeight = room.height,
        .gap = room.gap,
        .margin = room.margin,
        .rangeTop = inkOf(rangeTop, graph.rangeTopCaption, rangeTop.left(), rangeTop.top()),
        .rangeBottom = inkOf(rangeBottom, graph.rangeBottomCaption, rangeBottom.left(), rangeBottom.top()),
        .xName = inkAsItStands(form.Label1(1)),
        .yName = inkAsItStands(form.Label1(0)),
        .origin = inkAsItStands(form.Label1(2)),
    };
    // Only the coordinate the graph decides comes from it, the top here and the left for the root
    // below; the other is the label's own, since showGraph does not set it. A hidden label leaves
    // its ink unset.
    if (graph.interceptLabelVisible)
        ink.intercept =
            inkOf(intercept, graph.interceptLabelCaption, intercept.left(), graph.interceptLabelTop);
    if (graph.rootLabelVisible)
        ink.root = inkOf(root, graph.rootLabelCaption, graph.rootLabelLeft, root.top());
    return ink;
}

// The paper's rules: light, with every fifth line from the origin darker, and
// a short tick on the axes at every cell.
constexpr runtime::Rgb kCellRule{222, 226, 234};
constexpr runtime::Rgb kFifthRule{176, 186, 204};
constexpr runtime::Rgb kCellTick{0, 0, 0};
constexpr double kCellTickReach = 45;  // twips either side of the axis

// The axes' places are read from the form's own lines, Line2 for the x axis and Line1 for the y
// axis, so the ticks follow the axes if those move.
std::vector<runtime::PaperLine> squaredPaper(const form1::Form1& form) {
    const GridLines grid = gridLines();
    const double xAxis = form.Line2.y1(), yAxis = form.Line1.x1();
    std::vector<runtime::PaperLine> paper;
    for (const GridLine& line : grid.upright)
        paper.push_back(
            {line.twips, 0, line.twips, Frame::kInsideHeight, line.major ? kFifthRule : kCellRule});
    for (const GridLine& line : grid.across)
        paper.push_back(
            {0, line.twips, Frame::kInsideWidth, line.twips, line.major ? kFifthRule : kCellRule});
    // The line at 0 cells gets a rule but no tick.
    for (const GridLine& line : grid.upright)
        if (line.cells != 0)
            paper.push_back(
                {line.twips, xAxis - kCellTickReach, line.twips, xAxis + kCellTickReach, kCellTick});
    for (const GridLine& line : grid.across)
        if (line.cells != 0)
            paper.push_back(
                {yAxis - kCellTickReach, line.twips, yAxis + kCellTickReach, line.twips, kCellTick});
    return paper;
}

// A number of the x axis stands centred under its tick, one of the y axis
// left of it, its glyphs' right edge this far from the axis.
constexpr double kBelowXAxis = 30;
constexpr double kLeftOfYAxis = 75;

// The axes' numbers that fit the paper beside the graph's own captions, each
// at its tick or not at all; none without the paper.
void showAxisNumbers(form1::Form1& form, const PanelState& panel) {
    // One index runs through numbers, inks, kept and the form's AxisNumber labels, so an entry
    // dropped from one must be dropped from the others.
    std::vector<AxisNumber> numbers;
    std::vector<InkBox> inks;
    if (panel.grid && panel.graph) {
        numbers = axisNumbers(*Frame::forIntercept(panel.graph->b));
        // The form has a fixed set of labels; numbers past the last one are cut off, which keeps
        // the index given to AxisNumber in range.
        numbers.resize(std::min<std::size_t>(numbers.size(), form1::Form1::kAxisNumbers));
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            runtime::Label& label = form.AxisNumber(static_cast<int>(i));
            const AxisNumber& number = numbers[i];
            // Where the glyphs would stand with the label at the panel's
            // corner tells how far to move it.
            const InkBox atCorner = label.inkAt(number.caption, 0, 0);
            float left = 0, top = 0;
            if (number.axis == Axis::x) {
                // Glyphs from 20 to 120 with the label at 0 have their middle at 70; for a tick at
                // 1000 the label goes to 930 and the glyphs stand from 950 to 1050.
                left = static_cast<float>(number.tickX - (atCorner.left + atCorner.right) / 2);
                // Here the distance runs to the label's top, not to that of its glyphs.
                top = static_cast<float>(form.Line2.y1() + kBelowXAxis);
            } else {
                // With the axis at 1000 and the glyphs' right edge at 200, the label goes to 725,
                // and the glyphs end at 925, 75 short of the axis.
                left = static_cast<float>(form.Line1.x1() - kLeftOfYAxis - atCorner.right);
                top = static_cast<float>(number.tickY - (atCorner.top + atCorner.bottom) / 2);
            }
            label.setLeft(left);
            label.setTop(top);
            inks.push_back(label.inkAt(number.caption, left, top));
        }
    }
    // Without a graph numbers is empty, and this test then keeps panel.graph from being
    // dereferenced.
    const std::vector<bool> kept =
        numbers.empty() ? std::vector<bool>{}
                        : keptAxisNumbers(inks, *panel.graph, measureCaptions(form, *panel.graph));
    // Runs over all the labels, not just those with a number, so that what an earlier graph left
    // showing is hidden.
    for (int i = 0; i < form1::Form1::kAxisNumbers; ++i) {
        runtime::Label& label = form.AxisNumber(i);
        const auto index = static_cast<std::size_t>(i);
        const bool shown = index < kept.size() && kept[index];
        if (shown) label.setCaption(numbers[index].caption);
        label.setVisible(shown);
    }
}

constexpr runtime::Rgb kPointRed{160, 0, 0};
// The readout keeps this far from its point, on whichever side it fits.
constexpr double kReadoutOffset = 90;

// Axis numbers count only while visible, so the answer depends on what showAxisNumbers last left
// on the form.
std::vector<InkBox> captionsShown(const form1::Form1& form, const Graph& graph, const CaptionInk& ink) {
    std::vector<InkBox> shown = caption_rules::graphCaptions(graph, ink);
    for (int i = 0; i < form1::Form1::kAxisNumbers; ++i) {
        const runtime::Label& number = form.AxisNumber(i);
        if (number.visible()) shown.push_back(number.inkAt(number.caption(), number.left(), number.top()));
    }
    return shown;
}

// The point and its readout, which stands above and right of it, or on the
// other side where it would leave the panel or run into another caption.
void showPoint(form1::Form1& form, const PanelState& panel, bool spoken = true) {
    // With no point to show, the marker and the readout both go, and nothing is spoken.
    if (!panel.point || !panel.graph) {
        form.Picture1.setMarker(std::nullopt);
        form.Readout.setVisible(false);
        return;
    }
    const TracePoint& point = *panel.point;
    const std::string readout = readoutText(point);
    const CaptionInk ink = measureCaptions(form, *panel.graph);
    const std::vector<InkBox> others = captionsShown(form, *panel.graph, ink);
    const InkBox atCorner = form.Readout.inkAt(readout, 0, 0);
    struct Place {
        float left, top;
        bool inside, clear;
    };
    std::vector<Place> places;
    // The places are tried in this order: above right, above left, below right, below left.
    for (const bool above : {true, false})
        for (const bool right : {true, false}) {
            // The label's own offset is taken out, so that the glyphs, not the label, stand 90
            // twips away: right of a point at 1000 they begin at 1090.
            const auto left = static_cast<float>(right ? point.twipsX + kReadoutOffset - atCorner.left
                                                       : point.twipsX - kReadoutOffset - atCorner.right);
            // Twips grow downwards, so above means subtracting, and it is the glyphs' bottom edge
            // that is measured from the point.
            const auto top = static_cast<float>(above ? point.twipsY - kReadoutOffset - atCorner.bottom
                                                      : point.twipsY + kReadoutOffset - atCorner.top);
            const InkBox box = form.Readout.inkAt(readout, left, top);
            const bool clear = caption_rules::apartFromAll(box, others, ink.gap);
            places.push_back({left, top, caption_rules::inside(box, ink), clear});
        }
    // The first place that keeps every rule; else the first inside the panel.
    auto chosen =
        std::find_if(places.begin(), places.end(), [](const Place& p) { return p.inside && p.clear; });
    // Leaving the panel counts as worse than covering a caption, so only the second rule is given
    // up here.
    if (chosen == places.end())
        chosen = std::find_if(places.begin(), places.end(), [](const Place& p) { return p.inside; });
    // When no place lies inside, above right is taken all the same; places holds four entries, so
    // chosen can be dereferenced.
    if (chosen == places.end()) chosen = places.begin();
    const float left = chosen->left, top = chosen->top;
    form.Picture1.setMarker(runtime::Marker{point.twipsX, point.twipsY, kPointRed});
    form.Readout.setCaption(readout);
    form.Readout.setLeft(left);
    form.Readout.setTop(top);
    form.Readout.setVisible(true);
    if (spoken) form.Picture1.announce(spokenText(point));
}

// panel.description is kept without the cell's sentence, which is joined on only here; switching
// the paper on and off therefore never piles up copies of it. An empty description stays empty
// even with the paper on.
std::string describedWithPaper(const PanelState& panel) {
    if (!panel.grid || panel.cell.empty() || panel.description.empty()) return panel.description;
    return panel.description + " " + panel.cell;
}

}  // namespace

// No control changes until computeGraph has answered. The captions must be placed before
// showGraph, which copies the graph's positions to the labels as they are.
void command2Click(form1::Form1& form, PanelState& panel) {
    GraphResult result = computeGraph(form.Text1.text(), form.Text2.text());
    if (!result.graph) {
        showRefusal(form, panel, result);
        return;
    }
    placeCaptions(*result.graph, measureCaptions(form, *result.graph));
    showGraph(form, panel, *result.graph);
}

// The box and the panel say what is wrong already while the message is read.
void showRefusal(form1::Form1& form, PanelState& panel, const GraphResult& refusal) {
    // panel.graph is not touched by a refusal, so the earlier line, now faded, can still be
    // traced.
    runtime::TextBox& faulty = refusal.faultyBox == EntryBox::k ? form.Text1 : form.Text2;
    faulty.setNote(refusal.message);
    form.Picture1.setFaded(true);
    // On a second refusal in a row this is given the text it returned for the first.
    panel.description = earlierGraphDescription(panel.description);
    form.Picture1.setDescription(describedWithPaper(panel));
    runtime::messageBox(form.form, refusal.message);
}

void showGraph(form1::Form1& form, PanelState& panel, const Graph& graph) {
    form.Command1.setVisible(false);
    form.Picture1.setVisible(true);
    form.Picture1.setFaded(false);
    form.Line3.setX1(graph.x1);
    form.Line3.setX2(graph.x2);

    form.Label1(3).setCaption(graph.rangeTopCaption);
    form.Label1(5).setCaption(graph.rangeBottomCaption);

    // A hidden label keeps its old caption and place; they are set again before it is next shown.
    if (graph.interceptLabelVisible) {
        form.Label1(4).setVisible(true);
        form.Label1(4).setCaption(graph.interceptLabelCaption);
        form.Label1(4).setTop(graph.interceptLabelTop);
    } else {
        form.Label1(4).setVisible(false);
    }
    form.Line5.setY1(graph.interceptTickY);
    form.Line5.setY2(graph.interceptTickY);

    // The root's tick and its label have separate flags: the tick may stand without a number, a
    // case graphDescription has its own words for.
    if (graph.rootTickVisible) {
        form.Line7.setVisible(true);
        form.Line7.setX1(graph.rootTickX);
        form.Line7.setX2(graph.rootTickX);
    } else {
        form.Line7.setVisible(false);
    }
    if (graph.rootLabelVisible) {
        form.Label1(6).setVisible(true);
        form.Label1(6).setLeft(graph.rootLabelLeft);
        form.Label1(6).setCaption(graph.rootLabelCaption);
    } else {
        form.Label1(6).setVisible(false);
    }

    form.Line3.setY1(graph.y1);
    form.Line3.setY2(graph.y2);
    // The graph has to be stored before the axis numbers are worked out from it. The old point is
    // dropped because its step belonged to the earlier line, and showPoint then clears its marker
    // and readout.
    panel.graph = graph;
    panel.point.reset();
    panel.pointHeld = false;
    showPoint(form, panel);
    showAxisNumbers(form, panel);
    panel.description = graph.description;
    // Stored with the paper off too, so that gridClick can add it to the description later.
    panel.cell = cellDescription(*Frame::forIntercept(graph.b));
    form.Picture1.setDescription(describedWithPaper(panel));
    // Comes after setDescription, so that the new description is the one announced.
    form.Picture1.announceDescription();
    form.Picture1.setEquation(graph.equation);
    // Both notes are set on each graph, which also replaces the message a refusal left on a box.
    form.Text1.setNote(graph.noteK);
    form.Text2.setNote(graph.noteB);
}

// panel.grid is set first because both later calls read it. Before the first graph the paper is
// still drawn, but without numbers.
void gridClick(form1::Form1& form, PanelState& panel, bool on) {
    panel.grid = on;
    form.Picture1.setPaper(on ? squaredPaper(form) : std::vector<runtime::PaperLine>{});
    showAxisNumbers(form, panel);
    form.Picture1.setDescription(describedWithPaper(panel));
}

namespace {

// Built anew for each key or pointer event, so it cannot fall out of step with panel.graph.
Trace traceOf(const Graph& graph) {
    return Trace(*Frame::forIntercept(graph.b), graph.k, graph.b);
}

}  // namespace

// Returns true when the key was used; false without a graph, with the panel hidden, or for Escape
// when there is no point to remove.
bool walkKey(form1::Form1& form, PanelState& panel, runtime::BoxKey key, bool shift) {
    if (!panel.graph || !form.Picture1.visible()) return false;
    const Trace trace = traceOf(*panel.graph);
    using runtime::BoxKey;
    // A key other than Escape holds the point, so that a passing mouse does not carry it off;
    // Escape lets go even when it returns false below.
    panel.pointHeld = key != BoxKey::Escape;
    switch (key) {
        case BoxKey::Escape:
            if (!panel.point) return false;
            panel.point.reset();
            break;
        case BoxKey::Home: panel.point = trace.yIntercept(); break;
        case BoxKey::End:
            // Where the line does not cross the x axis on its visible part, the point stays as it
            // was, or stays absent.
            if (const std::optional<TracePoint> root = trace.xIntercept()) panel.point = *root;
            break;
        case BoxKey::Left:
        case BoxKey::Right:
        case BoxKey::Up:
        case BoxKey::Down: {
            // The first arrow only puts the point on the line, at the y axis, whatever its
            // direction and with or without Shift.
            if (!panel.point) {
                panel.point = trace.yIntercept();
                break;
            }
            const bool left = key == BoxKey::Left, right = key == BoxKey::Right, up = key == BoxKey::Up;
            const TraceKey step = left    ? (shift ? TraceKey::shiftLeft : TraceKey::left)
                                  : right ? (shift ? TraceKey::shiftRight : TraceKey::right)
                                  : up    ? (shift ? TraceKey::shiftUp : TraceKey::up)
                                          : (shift ? TraceKey::shiftDown : TraceKey::down);
            // Where no step is possible, as for Up on a line that is not steep, moved gives the
            // same point back, and it is spoken again.
            panel.point = trace.moved(*panel.point, step);
            break;
        }
    }
    showPoint(form, panel);
    return true;
}

void pointerAction(form1::Form1& form, PanelState& panel, runtime::PointerAction action, double twipsX,
                   double twipsY) {
    if (!panel.graph || !form.Picture1.visible()) return;
    using runtime::PointerAction;
    const bool press = action == PointerAction::Press;
    // A held point ignores moves and the pointer's leaving; only a new press takes it elsewhere.
    if (panel.pointHeld && !press) return;
    if (action == PointerAction::Leave) {
        if (!panel.point) return;
        panel.point.reset();
        showPoint(form, panel);
        return;
    }
    const TracePoint point = traceOf(*panel.graph).nearest(twipsX, twipsY);
    // A press on the step already shown passes the test below, so it is still spoken.
    panel.pointHeld = press;
    // Most moves of the mouse stay on the step the point is on already.
    if (!press && panel.point && panel.point->onStep == point.onStep && panel.point->steps == point.steps)
        return;
    panel.point = point;
    // Hovering moves the point silently; only a press is spoken.
    showPoint(form, panel, press);
}

}  // namespace plot
