#include "plot/show_graph.h"

#include "ui/form.h"

namespace plot {

void command2Click(ui::Form1& form) {
    const GraphResult result = computeGraph(form.Text1.text(), form.Text2.text());
    if (!result.graph) {
        ui::messageBox(form.form, result.message);
        return;
    }
    showGraph(form, *result.graph);
}

void showGraph(ui::Form1& form, const Graph& graph) {
    form.Command1.setVisible(false);
    form.Picture1.setVisible(true);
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

    if (graph.rootVisible) {
        form.Line7.setVisible(true);
        form.Label1(6).setVisible(true);
        form.Line7.setX1(graph.rootTickX);
        form.Line7.setX2(graph.rootTickX);
        form.Label1(6).setLeft(graph.rootLabelLeft);
        form.Label1(6).setCaption(graph.rootLabelCaption);
    } else {
        form.Line7.setVisible(false);
        form.Label1(6).setVisible(false);
    }

    form.Line3.setY1(graph.y1);
    form.Line3.setY2(graph.y2);
    form.Picture1.setDescription(graph.description);
    form.Picture1.setEquation(graph.equation);
    form.Text1.setNote(graph.noteK);
    form.Text2.setNote(graph.noteB);
}

}  // namespace plot
