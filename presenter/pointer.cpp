/*
 * Puts the point on the traced line where the mouse is, holds it on a press and hides an unheld
 * one on leaving.
 */
#include "presenter/presenter.h"

#include "presenter/panel_drawing.h"

namespace presenter {

using namespace plot;

void pointerAction(form1::Form1& form, PanelState& panel, runtime::PointerAction action, double twipsX,
                   double twipsY) {
    if (!panel.graph || !form.Picture1.visible()) return;
    using runtime::PointerAction;
    const bool press = action == PointerAction::Press;
    // While a point is held, moves and leaving end here; only another press gets past.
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
    // A press on the same step still comes here, so it is spoken; moves are shown silently.
    showPoint(form, panel, press);
}

}  // namespace presenter
