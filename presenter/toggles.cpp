/*
 * Handles the panel's switches and its clearing. Grid and table store their flag and refresh only
 * the parts that depend on it. Contrast, clearing and the end of comparing go through redraw,
 * which computes the graph again from the stored texts and hands it to showGraph as no press.
 */
#include "presenter/presenter.h"

#include "presenter/panel_drawing.h"
#include "runtime/form.h"

namespace presenter {

using namespace plot;

namespace {

// The lines kept drawn again from the texts of the last press, after the
// lines compared changed. The boxes may hold other texts by now: their notes
// stay, and a faded picture stays faded.
void redraw(form1::Form1& form, PanelState& panel) {
    if (!panel.graph) return;
    // While comparing, the range comes from the lines still kept; otherwise 0 is passed in its
    // place.
    GraphResult result =
        computeGraph(panel.textK, panel.textB, panel.comparing ? rangeIntercept(panel.lines) : 0);
    if (!result.graph) return;
    // Read before showGraph, which always clears the fading.
    const bool faded = form.Picture1.faded();
    showGraph(form, panel, *result.graph, false);
    if (!faded) return;
    form.Picture1.setFaded(true);
    // showGraph has just written a fresh description, so the wording for an earlier graph is put
    // on it once, not on top of itself.
    panel.description = earlierGraphDescription(panel.description);
    form.Picture1.setDescription(describedWithPaper(panel));
}

}  // namespace

void compareClick(form1::Form1& form, PanelState& panel, bool on) {
    panel.comparing = on;
    // Turning it on redraws nothing: the line shown stays, and the next press adds to it.
    if (on || panel.lines.size() < 2) return;
    clearClick(form, panel);
}

void clearClick(form1::Form1& form, PanelState& panel) {
    if (panel.lines.size() < 2) return;
    // The newest is last, so of lines A, B and C only C stays.
    panel.lines.erase(panel.lines.begin(), panel.lines.end() - 1);
    panel.lines.back().style = -1;
    panel.dropped.reset();
    redraw(form, panel);
}

void tableClick(form1::Form1& form, PanelState& panel, bool on) {
    panel.table = on;
    showTable(form, panel);
}

void contrastClick(form1::Form1& form, PanelState& panel, bool on) {
    panel.contrast = on;
    const auto shade = [on](runtime::Rgb colour) { return shownColour(colour, on); };
    const auto recolour = [&shade](runtime::Label& label) {
        // Shaded from the layout's colour, not the current one, so repeated toggling never darkens
        // further and turning it off starts from the original.
        if (const std::optional<runtime::Rgb> colour = label.layoutColour()) label.setColour(shade(*colour));
    };
    for (int i = 0; i < 7; ++i) recolour(form.Label1(i));
    for (int i = 0; i < form1::Form1::kAxisNumbers; ++i) recolour(form.AxisNumber(i));
    for (int i = 0; i < form1::Form1::kLegendRows; ++i) recolour(form.Legend(i));
    for (int i = 0; i < form1::Form1::kCrossings; ++i) recolour(form.Crossing(i));
    recolour(form.Readout);
    for (runtime::Line* tick : {&form.Line4, &form.Line5, &form.Line6, &form.Line7}) {
        tick->setColour(shade(tick->layoutColour()));
        // Counted from the layout's width too: a tick laid out at 1 becomes 2, and 1 again when
        // off.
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
    // Placed after the numbers and the legend, which the readout keeps clear of, and not spoken
    // because the point has not moved.
    showPoint(form, panel, false);
    form.Picture1.setDescription(describedWithPaper(panel));
}

}  // namespace presenter
