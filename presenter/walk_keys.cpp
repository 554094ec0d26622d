/*
 * Walks the point by keyboard, along the traced line or across to another compared one. Each key
 * sets the point in the state, and showPoint then draws and speaks it; a key with nothing to do
 * returns false before that.
 */
#include "presenter/presenter.h"

#include "presenter/panel_drawing.h"

namespace presenter {

using namespace plot;

bool walkKey(form1::Form1& form, PanelState& panel, runtime::BoxKey key, bool shift) {
    // Space plays the line; it walks nothing.
    if (!panel.graph || !form.Picture1.visible() || key == runtime::BoxKey::Space) return false;
    const Trace trace = traceOf(panel);
    using runtime::BoxKey;
    std::string lineNamed;
    // A held point ignores mouse moves; Escape lets the pointer lead again.
    panel.pointHeld = key != BoxKey::Escape;
    switch (key) {
        case BoxKey::PageUp:
        case BoxKey::PageDown: {
            const std::size_t count = panel.lines.size();
            if (count < 2) return false;
            // Adding count - 1 steps back without the unsigned index going below zero: of 3 lines,
            // PageUp from 0 gives (0 + 2) % 3 = 2, and PageDown from 2 gives 0.
            panel.traced = (panel.traced + (key == BoxKey::PageUp ? count - 1 : 1)) % count;
            // The trace made above follows the line just left, so a new one is needed.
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
            // Without a crossing of the x axis the point stays as it was.
            if (const std::optional<TracePoint> root = trace.xIntercept()) panel.point = *root;
            break;
        case BoxKey::Left:
        case BoxKey::Right:
        case BoxKey::Up:
        case BoxKey::Down: {
            // The first arrow only places the point; steps start with the next one.
            if (!panel.point) {
                panel.point = trace.yIntercept();
                break;
            }
            const bool left = key == BoxKey::Left, right = key == BoxKey::Right, up = key == BoxKey::Up;
            // Left, right and up are tested in turn, so the last branch is Down.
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

}  // namespace presenter
