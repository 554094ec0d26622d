#include "presenter/panel_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "form1/form1_layout.h"
#include "plot/caption_rules.h"
#include "plot/contrast_colours.h"
#include "plot/grid.h"
#include "plot/values_table.h"
#include "runtime/form.h"

namespace presenter {

using namespace plot;

Frame frameOf(const Graph& graph) {
    return *Frame::forIntercept(graph.rangeIntercept);
}

namespace {

InkBox inkOf(const runtime::Label& label, std::string_view caption, float left, float top) {
    return label.inkAt(caption, left, top);
}

InkBox inkAsItStands(const runtime::Label& label) {
    return inkOf(label, label.caption(), label.left(), label.top());
}

}  // namespace

namespace {

// Where the glyphs of b's label and of the x-intercept's stand with the
// graph's captions and positions, while it shows them.
void measureMovingCaptions(const form1::Form1& form, const Graph& graph, CaptionInk& ink) {
    const runtime::Label& intercept = form.Label1(4);
    const runtime::Label& root = form.Label1(6);
    ink.intercept = graph.interceptLabelVisible ? inkOf(intercept, graph.interceptLabelCaption,
                                                        intercept.left(), graph.interceptLabelTop)
                                                : InkBox{};
    ink.root = graph.rootLabelVisible ? inkOf(root, graph.rootLabelCaption, graph.rootLabelLeft, root.top())
                                      : InkBox{};
}

}  // namespace

CaptionInk placeOnPanel(const form1::Form1& form, Graph& graph) {
    const runtime::CaptionRoom room = form.Picture1.captionRoom();
    const runtime::Label& rangeTop = form.Label1(3);
    const runtime::Label& rangeBottom = form.Label1(5);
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
    measureMovingCaptions(form, graph, ink);
    placeCaptions(graph, ink);
    measureMovingCaptions(form, graph, ink);
    return ink;
}

runtime::Rgb shownColour(runtime::Rgb colour, bool contrast, double ratio) {
    if (!contrast) return colour;
    const Colour darker = darkenedToContrast({colour.red, colour.green, colour.blue}, ratio);
    return {static_cast<std::uint8_t>(darker.red), static_cast<std::uint8_t>(darker.green),
            static_cast<std::uint8_t>(darker.blue)};
}

// The paper's rules: light, with every fifth line from the origin darker, and
// a short tick on the axes at every cell. On a projector the light ones fade
// into the white, so in «Контрастные цвета» they are darkened to these
// ratios, still lighter than the graph above them.
constexpr runtime::Rgb kCellRule{222, 226, 234};
constexpr runtime::Rgb kFifthRule{176, 186, 204};
constexpr double kCellRuleContrast = 1.5;
constexpr double kFifthRuleContrast = 3.0;
constexpr runtime::Rgb kCellTick{0, 0, 0};
constexpr double kCellTickReach = 45;  // twips either side of the axis

std::vector<runtime::PaperLine> paperOf(const form1::Form1& form, const PanelState& panel) {
    if (!panel.grid) return {};
    const GridLines grid = gridLines();
    const double xAxis = form.Line2.y1(), yAxis = form.Line1.x1();
    const runtime::Rgb cellRule = shownColour(kCellRule, panel.contrast, kCellRuleContrast);
    const runtime::Rgb fifthRule = shownColour(kFifthRule, panel.contrast, kFifthRuleContrast);
    std::vector<runtime::PaperLine> paper;
    for (const GridLine& line : grid.upright)
        paper.push_back({line.twips, 0, line.twips, Frame::kInsideHeight, line.major ? fifthRule : cellRule});
    for (const GridLine& line : grid.across)
        paper.push_back({0, line.twips, Frame::kInsideWidth, line.twips, line.major ? fifthRule : cellRule});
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

void showAxisNumbers(form1::Form1& form, const PanelState& panel) {
    std::vector<AxisNumber> numbers;
    std::vector<InkBox> inks;
    if (panel.grid && panel.graph) {
        numbers = axisNumbers(frameOf(*panel.graph));
        numbers.resize(std::min<std::size_t>(numbers.size(), form1::Form1::kAxisNumbers));
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            runtime::Label& label = form.AxisNumber(static_cast<int>(i));
            const AxisNumber& number = numbers[i];
            // Where the glyphs would stand with the label at the panel's
            // corner tells how far to move it.
            const InkBox atCorner = label.inkAt(number.caption, 0, 0);
            float left = 0, top = 0;
            if (number.axis == Axis::x) {
                left = static_cast<float>(number.tickX - (atCorner.left + atCorner.right) / 2);
                top = static_cast<float>(form.Line2.y1() + kBelowXAxis);
            } else {
                left = static_cast<float>(form.Line1.x1() - kLeftOfYAxis - atCorner.right);
                top = static_cast<float>(number.tickY - (atCorner.top + atCorner.bottom) / 2);
            }
            label.setLeft(left);
            label.setTop(top);
            inks.push_back(label.inkAt(number.caption, left, top));
        }
    }
    std::vector<LineEnds> lines;
    if (panel.graph)
        for (const KeptLine& line : panel.lines)
            lines.push_back(drawnLine(frameOf(*panel.graph), line.k, line.b));
    const std::vector<bool> kept =
        numbers.empty() ? std::vector<bool>{} : keptAxisNumbers(inks, *panel.graph, panel.ink, lines);
    for (int i = 0; i < form1::Form1::kAxisNumbers; ++i) {
        runtime::Label& label = form.AxisNumber(i);
        const auto index = static_cast<std::size_t>(i);
        const bool shown = index < kept.size() && kept[index];
        if (shown) label.setCaption(numbers[index].caption);
        label.setVisible(shown);
    }
}

namespace {

// The readout keeps this far from its point, on whichever side it fits.
constexpr double kReadoutOffset = 90;

void addShown(std::vector<InkBox>& shown, const runtime::Label& label) {
    if (label.visible()) shown.push_back(label.inkAt(label.caption(), label.left(), label.top()));
}

// The graph's captions and the axes' numbers that show.
std::vector<InkBox> graphAndAxisCaptions(const form1::Form1& form, const Graph& graph,
                                         const CaptionInk& ink) {
    std::vector<InkBox> shown = caption_rules::graphCaptions(graph, ink);
    for (int i = 0; i < form1::Form1::kAxisNumbers; ++i) addShown(shown, form.AxisNumber(i));
    return shown;
}

// Those, and the captions of the lines compared.
std::vector<InkBox> captionsShown(const form1::Form1& form, const Graph& graph, const CaptionInk& ink) {
    std::vector<InkBox> shown = graphAndAxisCaptions(form, graph, ink);
    for (int i = 0; i < form1::Form1::kLegendRows; ++i) addShown(shown, form.Legend(i));
    for (int i = 0; i < form1::Form1::kCrossings; ++i) addShown(shown, form.Crossing(i));
    return shown;
}

// Where a caption stands beside a point on the panel: above and right of it,
// or on another side where it would leave the panel or run into one of the
// other captions; the first place that keeps every rule, else the first inside
// the panel.
struct BesidePoint {
    float left = 0, top = 0;
    bool keepsRules = false;
};

BesidePoint besidePoint(const runtime::Label& label, const std::string& caption, double x, double y,
                        const std::vector<InkBox>& others, const CaptionInk& ink) {
    const InkBox atCorner = label.inkAt(caption, 0, 0);
    struct Place {
        float left, top;
        bool inside, clear;
    };
    std::vector<Place> places;
    for (const bool above : {true, false})
        for (const bool right : {true, false}) {
            const auto left = static_cast<float>(right ? x + kReadoutOffset - atCorner.left
                                                       : x - kReadoutOffset - atCorner.right);
            const auto top = static_cast<float>(above ? y - kReadoutOffset - atCorner.bottom
                                                      : y + kReadoutOffset - atCorner.top);
            const InkBox box = label.inkAt(caption, left, top);
            const bool clear = caption_rules::apartFromAll(box, others, ink.gap);
            places.push_back({left, top, caption_rules::inside(box, ink), clear});
        }
    auto chosen =
        std::find_if(places.begin(), places.end(), [](const Place& p) { return p.inside && p.clear; });
    if (chosen != places.end()) return {chosen->left, chosen->top, true};
    chosen = std::find_if(places.begin(), places.end(), [](const Place& p) { return p.inside; });
    if (chosen == places.end()) chosen = places.begin();
    return {chosen->left, chosen->top, false};
}

// The legend's swatches are this long, this far from their rows' text, and
// its rows this far apart, in twips.
constexpr double kSwatchTwips = 450;
constexpr double kSwatchGap = 90;
constexpr double kRowGap = 45;
constexpr runtime::Rgb kCrossingDot{0, 0, 0};

runtime::Stroke styledStroke(const form1::Form1& form, const KeptLine& line, double x1, double y1, double x2,
                             double y2) {
    runtime::Stroke stroke{x1, y1, x2, y2, form.Line3.colour(), form.Line3.width(), {}};
    if (line.style >= 0) {
        const LineStyle& style = earlierLineStyles().at(static_cast<std::size_t>(line.style));
        stroke.colour = {style.red, style.green, style.blue};
        stroke.dashes = style.dashes;
    }
    return stroke;
}

}  // namespace

void showComparison(form1::Form1& form, const PanelState& panel) {
    // A label that shows again keeps showing rather than being hidden and
    // shown: only those left over are hidden at the end.
    std::array<bool, form1::Form1::kLegendRows> rowShown{};
    std::array<bool, form1::Form1::kCrossings> crossingShown{};
    const auto hideTheRest = [&] {
        for (int i = 0; i < form1::Form1::kLegendRows; ++i)
            if (!rowShown.at(static_cast<std::size_t>(i))) form.Legend(i).setVisible(false);
        for (int i = 0; i < form1::Form1::kCrossings; ++i)
            if (!crossingShown.at(static_cast<std::size_t>(i))) form.Crossing(i).setVisible(false);
    };
    if (!panel.graph || panel.lines.size() < 2) {
        hideTheRest();
        form.Picture1.setStrokes({});
        form.Picture1.setDots({});
        return;
    }
    const Frame frame = frameOf(*panel.graph);
    std::vector<runtime::Stroke> strokes;
    for (std::size_t i = 0; i + 1 < panel.lines.size(); ++i) {
        const KeptLine& line = panel.lines[i];
        const LineEnds ends = drawnLine(frame, line.k, line.b);
        strokes.push_back(styledStroke(form, line, ends.x1, ends.y1, ends.x2, ends.y2));
    }

    const CaptionInk& ink = panel.ink;
    std::vector<InkBox> others = graphAndAxisCaptions(form, *panel.graph, ink);
    const std::vector<std::string> rows = legendRows(panel.lines);
    // Each line keeps its row's label, and each earlier line the label of
    // its crossing, for as long as it keeps its style: a label measured once
    // is not measured again while its text stays.
    auto rowIndex = [&panel](std::size_t line) {
        const int style = panel.lines[line].style;
        return style >= 0 ? style : form1::Form1::kLegendRows - 1;
    };
    auto rowLabel = [&form, &rowIndex](std::size_t line) -> runtime::Label& {
        return form.Legend(rowIndex(line));
    };
    // The rows share one baseline offset and one left edge, so that they
    // line up whatever glyphs each holds.
    InkBox rowsAtCorner{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InkBox atCorner = rowLabel(i).inkAt(rows[i], 0, 0);
        rowsAtCorner = i == 0 ? atCorner
                              : InkBox{std::min(rowsAtCorner.left, atCorner.left),
                                       std::min(rowsAtCorner.top, atCorner.top),
                                       std::max(rowsAtCorner.right, atCorner.right),
                                       std::max(rowsAtCorner.bottom, atCorner.bottom)};
    }
    const double textWidth = rowsAtCorner.right - rowsAtCorner.left;
    const double rowHeight = rowsAtCorner.bottom - rowsAtCorner.top;
    const double pitch = rowHeight + kRowGap;
    const double width = kSwatchTwips + kSwatchGap + textWidth;
    const double height = static_cast<double>(rows.size()) * pitch - kRowGap;
    const InkBox box = legendPlace(frame, panel.lines, width, height, ink.margin, others, ink.gap);
    const std::vector<InkBox> beforeLegend = others;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        runtime::Label& label = rowLabel(i);
        const double rowTop = box.top + static_cast<double>(i) * pitch;
        const auto left = static_cast<float>(box.left + kSwatchTwips + kSwatchGap - rowsAtCorner.left);
        const auto top = static_cast<float>(rowTop - rowsAtCorner.top);
        // Where no place keeps the legend apart from every other caption, a
        // row that would run into one, or out of the panel, is left out; the
        // description still tells it.
        const InkBox rowInk = label.inkAt(rows[i], left, top);
        if (!caption_rules::inside(rowInk, ink) ||
            !caption_rules::apartFromAll(rowInk, beforeLegend, ink.gap))
            continue;
        label.setCaption(rows[i]);
        label.setLeft(left);
        label.setTop(top);
        label.setVisible(true);
        rowShown.at(static_cast<std::size_t>(rowIndex(i))) = true;
        others.push_back(rowInk);
        const double middle = rowTop + rowHeight / 2;
        strokes.push_back(
            styledStroke(form, panel.lines[i], box.left, middle, box.left + kSwatchTwips, middle));
    }
    form.Picture1.setStrokes(std::move(strokes));

    std::vector<runtime::Marker> dots;
    for (const Crossing& crossing : crossings(frame, panel.lines)) {
        if (crossing.meeting != Meeting::crossing || !crossing.onPanel) continue;
        // Lines through one point have it marked once.
        const runtime::Marker dot{crossing.twipsX, crossing.twipsY, kCrossingDot};
        const auto samePoint = [&dot](const runtime::Marker& other) {
            return std::fabs(other.x - dot.x) < 1 && std::fabs(other.y - dot.y) < 1;
        };
        if (std::any_of(dots.begin(), dots.end(), samePoint)) continue;
        dots.push_back(dot);
        const int style = std::max(panel.lines[static_cast<std::size_t>(crossing.earlier)].style, 0);
        runtime::Label& label = form.Crossing(style);
        const BesidePoint place =
            besidePoint(label, crossing.text, crossing.twipsX, crossing.twipsY, others, ink);
        if (!place.keepsRules) continue;
        label.setCaption(crossing.text);
        label.setLeft(place.left);
        label.setTop(place.top);
        label.setVisible(true);
        crossingShown.at(static_cast<std::size_t>(style)) = true;
        others.push_back(label.inkAt(crossing.text, place.left, place.top));
    }
    hideTheRest();
    form.Picture1.setDots(std::move(dots));
}

void showPoint(form1::Form1& form, const PanelState& panel, bool spoken, const std::string& lineNamed) {
    if (!panel.point || !panel.graph) {
        form.Picture1.setMarker(std::nullopt);
        form.Readout.setVisible(false);
        return;
    }
    const TracePoint& point = *panel.point;
    const std::string readout = readoutText(point);
    const BesidePoint place = besidePoint(form.Readout, readout, point.twipsX, point.twipsY,
                                          captionsShown(form, *panel.graph, panel.ink), panel.ink);
    form.Picture1.setMarker(runtime::Marker{point.twipsX, point.twipsY, form1::kPointRed});
    form.Readout.setCaption(readout);
    form.Readout.setLeft(place.left);
    form.Readout.setTop(place.top);
    form.Readout.setVisible(true);
    if (!spoken) return;
    std::string words = lineNamed;
    if (!words.empty()) words += ": ";
    words += spokenText(point);
    form.Picture1.announce(words);
}

void showTable(form1::Form1& form, const PanelState& panel) {
    if (!panel.table || !panel.graph) {
        form.ValuesTable.setVisible(false);
        return;
    }
    const ValuesTable table = valuesTable(frameOf(*panel.graph), panel.lines);
    runtime::TableContents contents;
    for (const std::string& x : table.columns) {
        std::string header = "x = ";
        header += x;
        contents.columns.push_back(std::move(header));
    }
    for (const ValuesRow& row : table.rows) contents.rows.push_back({row.equation, row.values});
    form.ValuesTable.setContents(std::move(contents));
    form.ValuesTable.setCopiedText(tabSeparated(table));
    form.ValuesTable.setVisible(true);
}

std::string describedWithPaper(const PanelState& panel) {
    if (!panel.grid || panel.cell.empty() || panel.description.empty()) return panel.description;
    return panel.description + " " + panel.cell;
}

Trace traceOf(const PanelState& panel) {
    const KeptLine& line = panel.traced < panel.lines.size() ? panel.lines[panel.traced] : panel.lines.back();
    return Trace(frameOf(*panel.graph), line.k, line.b);
}

}  // namespace presenter
