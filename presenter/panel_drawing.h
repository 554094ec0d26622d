#pragma once

#include <string>
#include <vector>

#include "form1/form1.h"
#include "plot/captions.h"
#include "plot/contrast_colours.h"
#include "plot/frame.h"
#include "plot/trace.h"
#include "presenter/presenter.h"
#include "runtime/controls.h"

// The parts of the panel drawn from its state, which every job of the
// presenter shares: the press, the toggles, the keys and the pointer each put
// the state they changed on the controls through these.
namespace presenter {

// The frame every line on the panel is drawn in.
plot::Frame frameOf(const Graph& graph);

// Places the graph's captions by their glyphs, set in the window's fonts at
// the layout's own size, so that the placement is the same at every zoom; and
// gives where the glyphs then stand.
plot::CaptionInk placeOnPanel(const form1::Form1& form, Graph& graph);

// A colour of the layout as the panel shows it: in «Контрастные цвета»
// darkened, keeping its hue, until it stands the ratio on white.
runtime::Rgb shownColour(runtime::Rgb colour, bool contrast, double ratio = plot::kTextContrast);

// The squared paper while it is asked for, else none.
std::vector<runtime::PaperLine> paperOf(const form1::Form1& form, const PanelState& panel);

// The axes' numbers that fit the paper beside the graph's own captions, each
// at its tick or not at all; none without the paper.
void showAxisNumbers(form1::Form1& form, const PanelState& panel);

// Lines compared: the earlier lines in their styles beneath the newest, the
// legend in the corner where it covers the least of them, and a dot and the
// coordinates where the newest crosses each earlier one. Nothing of it for
// one line alone.
void showComparison(form1::Form1& form, const PanelState& panel);

// The point and its readout, which stands above and right of it, or on the
// other side where it would leave the panel or run into another caption. A
// screen reader hears the coordinates, after the line's equation when the
// point has just gone to another line.
void showPoint(form1::Form1& form, const PanelState& panel, bool spoken = true,
               const std::string& lineNamed = {});

// The table of values of the lines shown, while it is asked for.
void showTable(form1::Form1& form, const PanelState& panel);

// The panel's description, with what a cell is worth while the paper shows.
std::string describedWithPaper(const PanelState& panel);

// The line the point walks: the newest, or another one among lines compared.
plot::Trace traceOf(const PanelState& panel);

}  // namespace presenter
