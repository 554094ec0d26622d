/*
 * Makes sound from the panel's state in its graph's frame, giving none without a graph or, for the
 * tone, without a point.
 */
#include "presenter/presenter.h"

#include <vector>

#include "presenter/panel_drawing.h"

namespace presenter {

using namespace plot;

std::optional<Pcm> panelSound(const PanelState& panel) {
    if (!panel.graph) return std::nullopt;
    // The lines are stored oldest first, so the reversed copy starts with the newest.
    return lineSound(frameOf(*panel.graph), std::vector<KeptLine>(panel.lines.rbegin(), panel.lines.rend()));
}

std::optional<Pcm> pointSound(const PanelState& panel) {
    if (!panel.graph || !panel.point) return std::nullopt;
    return pointTone(frameOf(*panel.graph), panel.point->x, panel.point->y);
}

}  // namespace presenter
