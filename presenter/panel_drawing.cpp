#include "presenter/presenter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "form1/form1_layout.h"
#include "plot/caption_rules.h"
#include "plot/captions.h"
#include "plot/contrast_colours.h"
#include "plot/frame.h"
#include "plot/grid.h"
#include "plot/values_table.h"
#include "runtime/form.h"

namespace presenter {

using namespace plot;

namespace {

// The frame every line on the panel is drawn in.
Frame frameOf(const Graph& graph) {
    return *Frame::forIntercept(graph.rangeIntercept);
}

InkBox inkOf(const runtime::Label& label, std::string_view caption, float left, float top) {
    return label.inkAt(caption, left, top);
}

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
    if (graph.interceptLabelVisible)
        ink.intercept =
            inkOf(intercept, graph.interceptLabelCaption, intercept.left(), graph.interceptLabelTop);
    if (graph.rootLabelVisible)
        ink.root = inkOf(root, graph.rootLabelCaption, graph.rootLabelLeft, root.top());
    return ink;
}

// A colour of the layout as the panel shows it: in «Контрастные цвета»
// darkened, keeping its hue, until it stands the ratio on white.
runtime::Rgb shownColour(runtime::Rgb colour, bool contrast, double ratio = kTextContrast) {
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

// The squared paper while it is asked for, else none.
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

// The axes' numbers that fit the paper beside the graph's own captions, each
// at its tick or not at all; none without the paper.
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
        numbers.empty() ? std::vector<bool>{}
                        : keptAxisNumbers(inks, *panel.graph, measureCaptions(form, *panel.graph), lines);
    for (int i = 0; i < form1::Form1::kAxisNumbers; ++i) {
        runtime::Label& label = form.AxisNumber(i);
        const auto index = static_cast<std::size_t>(i);
        const bool shown = index < kept.size() && kept[index];
        if (shown) label.setCaption(numbers[index].caption);
        label.setVisible(shown);
    }
}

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

// Lines compared: the earlier lines in their styles beneath the newest, the
// legend in the corner where it covers the least of them, and a dot and the
// coordinates where the newest crosses each earlier one. Nothing of it for
// one line alone.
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

    const CaptionInk ink = measureCaptions(form, *panel.graph);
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

// The point and its readout, which stands above and right of it, or on the
// other side where it would leave the panel or run into another caption. A
// screen reader hears the coordinates, after the line's equation when the
// point has just gone to another line.
void showPoint(form1::Form1& form, const PanelState& panel, bool spoken = true,
               const std::string& lineNamed = {}) {
    if (!panel.point || !panel.graph) {
        form.Picture1.setMarker(std::nullopt);
        form.Readout.setVisible(false);
        return;
    }
    const TracePoint& point = *panel.point;
    const std::string readout = readoutText(point);
    const CaptionInk ink = measureCaptions(form, *panel.graph);
    const BesidePoint place = besidePoint(form.Readout, readout, point.twipsX, point.twipsY,
                                          captionsShown(form, *panel.graph, ink), ink);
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

// The table of values of the lines shown, while it is asked for.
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

}  // namespace

void command2Click(form1::Form1& form, PanelState& panel) {
    const std::string textK = form.Text1.text(), textB = form.Text2.text();
    GraphResult result = computeGraph(textK, textB);
    if (!result.graph) {
        showRefusal(form, panel, result);
        return;
    }
    KeptLines kept{
        {{result.graph->k, result.graph->b, result.graph->equation, result.graph->equationInWords}},
        std::nullopt};
    if (panel.comparing) {
        kept = withNewest(panel.lines, kept.lines.front());
        // Every line is drawn in the range of the largest intercept among them.
        result = computeGraph(textK, textB, rangeIntercept(kept.lines));
    }
    panel.lines = std::move(kept.lines);
    panel.dropped = std::move(kept.dropped);
    panel.textK = textK;
    panel.textB = textB;
    placeCaptions(*result.graph, measureCaptions(form, *result.graph));
    showGraph(form, panel, *result.graph);
}

namespace {

// The lines kept drawn again from the texts of the last press, after the
// lines compared changed. The boxes may hold other texts by now: their notes
// stay, and a faded picture stays faded.
void redraw(form1::Form1& form, PanelState& panel) {
    if (!panel.graph) return;
    GraphResult result =
        computeGraph(panel.textK, panel.textB, panel.comparing ? rangeIntercept(panel.lines) : 0);
    if (!result.graph) return;
    const bool faded = form.Picture1.faded();
    placeCaptions(*result.graph, measureCaptions(form, *result.graph));
    showGraph(form, panel, *result.graph, false);
    if (!faded) return;
    form.Picture1.setFaded(true);
    panel.description = earlierGraphDescription(panel.description);
    form.Picture1.setDescription(describedWithPaper(panel));
}

}  // namespace

void compareClick(form1::Form1& form, PanelState& panel, bool on) {
    panel.comparing = on;
    if (on || panel.lines.size() < 2) return;
    clearClick(form, panel);
}

void clearClick(form1::Form1& form, PanelState& panel) {
    if (panel.lines.size() < 2) return;
    panel.lines.erase(panel.lines.begin(), panel.lines.end() - 1);
    panel.lines.back().style = -1;
    panel.dropped.reset();
    redraw(form, panel);
}

// The box and the panel say what is wrong already while the message is read.
void showRefusal(form1::Form1& form, PanelState& panel, const GraphResult& refusal) {
    runtime::TextBox& faulty = refusal.faultyBox == EntryBox::k ? form.Text1 : form.Text2;
    faulty.setNote(refusal.message);
    form.Picture1.setFaded(true);
    panel.description = earlierGraphDescription(panel.description);
    form.Picture1.setDescription(describedWithPaper(panel));
    runtime::messageBox(form.form, refusal.message);
}

void showGraph(form1::Form1& form, PanelState& panel, const Graph& graph, bool pressed) {
    form.Command1.setVisible(false);
    form.Picture1.setVisible(true);
    form.Picture1.setFaded(false);
    form.Line3.setX1(graph.x1);
    form.Line3.setX2(graph.x2);

    form.Label1(3).setCaption(graph.rangeTopCaption);
    form.Label1(5).setCaption(graph.rangeBottomCaption);

    if (graph.interceptLabelVisible) {
        form.Label1(4).setVisible(true);
        form.Label1(4).setCaption(graph.interceptLabelCaption);
        form.Label1(4).setTop(graph.interceptLabelTop);
    } else {
        form.Label1(4).setVisible(false);
    }
    form.Line5.setY1(graph.interceptTickY);
    form.Line5.setY2(graph.interceptTickY);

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
    panel.graph = graph;
    if (panel.lines.empty()) panel.lines = {{graph.k, graph.b, graph.equation, graph.equationInWords}};
    panel.traced = panel.lines.size() - 1;
    panel.point.reset();
    panel.pointHeld = false;
    showPoint(form, panel);
    showAxisNumbers(form, panel);
    showComparison(form, panel);
    panel.description = panel.lines.size() < 2
                            ? graph.description
                            : comparisonDescription(panel.lines, crossings(frameOf(graph), panel.lines),
                                                    panel.dropped, graph.description);
    panel.cell = cellDescription(frameOf(graph));
    form.Picture1.setDescription(describedWithPaper(panel));
    form.Picture1.announceDescription();
    form.Picture1.setEquation(graph.equationInWords);
    showTable(form, panel);
    if (!pressed) return;
    form.Text1.setNote(graph.noteK);
    form.Text2.setNote(graph.noteB);
}

void noteChange(form1::Form1& form) {
    std::string notes;
    for (const auto& [prefix, note] :
         {std::pair{"k: ", &form.Text1.note()}, std::pair{"b: ", &form.Text2.note()}}) {
        if (note->empty()) continue;
        if (!notes.empty()) notes += '\n';
        notes += prefix;
        notes += *note;
    }
    form.Notes.setCaption(notes);
    form.Notes.setVisible(!notes.empty());
}

std::optional<Pcm> panelSound(const PanelState& panel) {
    if (!panel.graph) return std::nullopt;
    return lineSound(frameOf(*panel.graph), std::vector<KeptLine>(panel.lines.rbegin(), panel.lines.rend()));
}

std::optional<Pcm> pointSound(const PanelState& panel) {
    if (!panel.graph || !panel.point) return std::nullopt;
    return pointTone(frameOf(*panel.graph), panel.point->x, panel.point->y);
}

void tableClick(form1::Form1& form, PanelState& panel, bool on) {
    panel.table = on;
    showTable(form, panel);
}

void contrastClick(form1::Form1& form, PanelState& panel, bool on) {
    panel.contrast = on;
    const auto shade = [on](runtime::Rgb colour) { return shownColour(colour, on); };
    const auto recolour = [&shade](runtime::Label& label) {
        if (const std::optional<runtime::Rgb> colour = label.layoutColour()) label.setColour(shade(*colour));
    };
    for (int i = 0; i < 7; ++i) recolour(form.Label1(i));
    for (int i = 0; i < form1::Form1::kAxisNumbers; ++i) recolour(form.AxisNumber(i));
    for (int i = 0; i < form1::Form1::kLegendRows; ++i) recolour(form.Legend(i));
    for (int i = 0; i < form1::Form1::kCrossings; ++i) recolour(form.Crossing(i));
    recolour(form.Readout);
    for (runtime::Line* tick : {&form.Line4, &form.Line5, &form.Line6, &form.Line7}) {
        tick->setColour(shade(tick->layoutColour()));
        tick->setWidth(tick->layoutWidth() + (on ? 1 : 0));
    }
    form.Line3.setWidth(form.Line3.layoutWidth() + (on ? 1 : 0));
    form.Picture1.setPaper(paperOf(form, panel));
    redraw(form, panel);
}

void gridClick(form1::Form1& form, PanelState& panel, bool on) {
    panel.grid = on;
    form.Picture1.setPaper(paperOf(form, panel));
    showAxisNumbers(form, panel);
    showComparison(form, panel);
    showPoint(form, panel, false);
    form.Picture1.setDescription(describedWithPaper(panel));
}

namespace {

// The line the point walks: the newest, or another one among lines compared.
Trace traceOf(const PanelState& panel) {
    const KeptLine& line = panel.traced < panel.lines.size() ? panel.lines[panel.traced] : panel.lines.back();
    return Trace(frameOf(*panel.graph), line.k, line.b);
}

}  // namespace

bool walkKey(form1::Form1& form, PanelState& panel, runtime::BoxKey key, bool shift) {
    // Space plays the line; it walks nothing.
    if (!panel.graph || !form.Picture1.visible() || key == runtime::BoxKey::Space) return false;
    const Trace trace = traceOf(panel);
    using runtime::BoxKey;
    std::string lineNamed;
    panel.pointHeld = key != BoxKey::Escape;
    switch (key) {
        case BoxKey::PageUp:
        case BoxKey::PageDown: {
            const std::size_t count = panel.lines.size();
            if (count < 2) return false;
            panel.traced = (panel.traced + (key == BoxKey::PageUp ? count - 1 : 1)) % count;
            const Trace other = traceOf(panel);
            panel.point =
                panel.point ? other.nearest(panel.point->twipsX, panel.point->twipsY) : other.yIntercept();
            lineNamed = panel.lines[panel.traced].equationInWords;
            break;
        }
        case BoxKey::Space: return false;
        case BoxKey::Escape:
            if (!panel.point) return false;
            panel.point.reset();
            break;
        case BoxKey::Home: panel.point = trace.yIntercept(); break;
        case BoxKey::End:
            if (const std::optional<TracePoint> root = trace.xIntercept()) panel.point = *root;
            break;
        case BoxKey::Left:
        case BoxKey::Right:
        case BoxKey::Up:
        case BoxKey::Down: {
            if (!panel.point) {
                panel.point = trace.yIntercept();
                break;
            }
            const bool left = key == BoxKey::Left, right = key == BoxKey::Right, up = key == BoxKey::Up;
            const TraceKey step = left    ? (shift ? TraceKey::shiftLeft : TraceKey::left)
                                  : right ? (shift ? TraceKey::shiftRight : TraceKey::right)
                                  : up    ? (shift ? TraceKey::shiftUp : TraceKey::up)
                                          : (shift ? TraceKey::shiftDown : TraceKey::down);
            panel.point = trace.moved(*panel.point, step);
            break;
        }
    }
    showPoint(form, panel, true, lineNamed);
    return true;
}

void pointerAction(form1::Form1& form, PanelState& panel, runtime::PointerAction action, double twipsX,
                   double twipsY) {
    if (!panel.graph || !form.Picture1.visible()) return;
    using runtime::PointerAction;
    const bool press = action == PointerAction::Press;
    if (panel.pointHeld && !press) return;
    if (action == PointerAction::Leave) {
        if (!panel.point) return;
        panel.point.reset();
        showPoint(form, panel);
        return;
    }
    const TracePoint point = traceOf(panel).nearest(twipsX, twipsY);
    panel.pointHeld = press;
    // Most moves of the mouse stay on the step the point is on already.
    if (!press && panel.point && panel.point->onStep == point.onStep && panel.point->steps == point.steps)
        return;
    panel.point = point;
    showPoint(form, panel, press);
}

}  // namespace presenter
