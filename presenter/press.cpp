/*
 * Turns the texts of the two boxes into a graph and puts it on the panel. A press computes first:
 * a refusal goes to showRefusal with the lines and texts kept as they were, and a graph replaces
 * them before it is shown. showGraph sets the controls, then stores the graph and clears the
 * point, and from that state the remaining parts are drawn. Redraws that are no press pass through
 * it too.
 */
#include "presenter/presenter.h"

#include "plot/grid.h"
#include "presenter/panel_drawing.h"

namespace presenter {

using namespace plot;

void command2Click(form1::Form1& form, PanelState& panel) {
    const std::string textK = form.Text1.text(), textB = form.Text2.text();
    GraphResult result = computeGraph(textK, textB);
    if (!result.graph) {
        showRefusal(form, panel, result);
        return;
    }
    // The new line alone with nothing dropped, which is what stands unless lines are being
    // compared.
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
    // Stored beside the lines so that a later redraw computes from this press, whatever the boxes
    // hold by then.
    panel.textK = textK;
    panel.textB = textB;
    showGraph(form, panel, *result.graph);
}

void showGraph(form1::Form1& form, PanelState& panel, Graph graph, bool pressed) {
    // Takes the graph by reference and places its captions, so it has to run before the positions
    // are read below.
    panel.ink = placeOnPanel(form, graph);
    form.Command1.setVisible(false);
    form.Picture1.setVisible(true);
    form.Picture1.setFaded(false);
    form.Line3.setX1(graph.x1);
    form.Line3.setX2(graph.x2);

    form.Label1(3).setCaption(graph.rangeTopCaption);
    form.Label1(5).setCaption(graph.rangeBottomCaption);

    // Both branches set the visibility, since the label still stands as the previous graph left
    // it.
    if (graph.interceptLabelVisible) {
        form.Label1(4).setVisible(true);
        form.Label1(4).setCaption(graph.interceptLabelCaption);
        form.Label1(4).setTop(graph.interceptLabelTop);
    } else {
        form.Label1(4).setVisible(false);
    }
    // Both ends get the same y, which keeps the tick level; the root's tick below gets one x for
    // both ends.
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
    // Stored before the calls below, which are handed only the form and the panel.
    panel.graph = graph;
    // Guarantees at least one line, so that size() - 1 below cannot wrap round.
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
    // Set before describedWithPaper, which adds the cell's words while the paper shows.
    panel.cell = cellDescription(frameOf(graph));
    form.Picture1.setDescription(describedWithPaper(panel));
    form.Picture1.announceDescription();
    form.Picture1.setEquation(graph.equationInWords);
    showTable(form, panel);
    if (!pressed) return;
    form.Text1.setNote(graph.noteK);
    form.Text2.setNote(graph.noteB);
}

}  // namespace presenter
