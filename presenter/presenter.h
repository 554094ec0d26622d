#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "form1/form1.h"
#include "plot/captions.h"
#include "plot/compare.h"
#include "plot/graph.h"
#include "plot/line_sound.h"
#include "plot/trace.h"
#include "runtime/controls.h"

// What each press, toggle, key and move of the mouse puts on Form1: the
// state of one window's panel, and the handlers that change it and show it,
// one job a file beside this header. The decisions are plot/'s; this only
// measures what the window must and assigns the controls' properties.
namespace presenter {

using plot::Graph;
using plot::GraphResult;
using plot::KeptLine;
using plot::Pcm;
using plot::TracePoint;

// What the panel shows besides the graph and what it says of itself, for as
// long as the window lives: whether it is squared paper, and the words of the
// graph it shows, which the paper's cell adds to.
struct PanelState {
    bool grid = false;
    std::optional<Graph> graph;  // shown, its captions placed
    // Where the glyphs of the graph's captions stand as placed, which the
    // axes' numbers, the legend and the point's readout keep clear of.
    plot::CaptionInk ink;
    std::optional<TracePoint> point;  // on the line, by the mouse or the keys
    // A point the mouse clicked or the keys walked stays where it is while
    // the mouse moves or leaves; one the mouse merely points at follows it.
    bool pointHeld = false;
    std::string description;  // of the graph shown, or of the earlier one
    std::string cell;         // «Клетка — 1.», for the graph shown

    // The texts of the press the graph shown comes from, to draw it again.
    std::string textK, textB;
    // Whether «Сравнивать графики» is on, and the lines shown, oldest first:
    // the newest, the graph's, alone while it is off; with it, the oldest
    // one the last press made room for.
    bool comparing = false;
    std::vector<KeptLine> lines;
    std::optional<KeptLine> dropped;
    // The line the point walks, an index into lines.
    std::size_t traced = 0;
    // Whether «Таблица значений» is on.
    bool table = false;
    // Whether «Контрастные цвета» is on.
    bool contrast = false;
};

// The click of "ЖМИ!": reads both texts before anything changes, then either
// redraws the panel and lets each box say what it read, or, for a number too
// large to handle or a division by zero, says so, marks the box at fault with
// that message and shows the panel's picture as the earlier numbers' one.
void command2Click(form1::Form1& form, PanelState& panel);

// Puts a refused press on the screen, in the order the controls are updated.
void showRefusal(form1::Form1& form, PanelState& panel, const GraphResult& refusal);

// Puts a computed graph on the panel, in the order the controls are updated,
// its captions placed by their glyphs, measured there once for each drawing.
// A graph drawn again without a press leaves the boxes' notes as they are.
void showGraph(form1::Form1& form, PanelState& panel, Graph graph, bool pressed = true);

// «Сетка» turned on or off: the panel shows squared paper beneath the graph,
// one cell a tenth of the range, and its description tells what a cell is.
void gridClick(form1::Form1& form, PanelState& panel, bool on);

// «Контрастные цвета»: every caption and tick of the panel darkened to 4.5:1
// on white at least, keeping its hue, the squared paper's rules to 3:1 for
// every fifth and 1.5:1 for the others, and the line and the ticks one pixel
// thicker; off, all as laid out.
void contrastClick(form1::Form1& form, PanelState& panel, bool on);

// A key on the focused panel walks a point along the line and shows its
// coordinates beside it, which a screen reader hears: Left and Right a step of
// a hundredth of the range, with Shift a cell; Up and Down the same on a
// steep line; Home to the y axis, End to the x axis; Escape hides it. The
// first arrow puts the point on the y axis. Among lines compared, PageUp and
// PageDown take it to the line before or after in the legend. False for a key
// it has no use for.
bool walkKey(form1::Form1& form, PanelState& panel, runtime::BoxKey key, bool shift);

// «Сравнивать графики» turned on or off. With it on, each press adds its line
// and the earlier ones stay, up to kMostLines, each in a style of its own, with
// a legend and the points where the newest crosses them. Turned off, the
// panel keeps the newest line alone.
void compareClick(form1::Form1& form, PanelState& panel, bool on);

// «Очистить»: the panel keeps the newest line alone.
void clearClick(form1::Form1& form, PanelState& panel);

// «Таблица значений» turned on or off: below the panel, a table of y at x of
// -2 to 2 cells for each line shown, which Ctrl+C copies as tab-separated
// text.
void tableClick(form1::Form1& form, PanelState& panel, bool on);

// Any change of a box's note: the notes stand in a line under the boxes too,
// «k: » or «b: » before each, and the line is there only while one stands.
void noteChange(form1::Form1& form);

// The panel's lines heard, newest first; nothing before the first graph.
std::optional<Pcm> panelSound(const PanelState& panel);
// The short tone of the point on the line; nothing while there is none.
std::optional<Pcm> pointSound(const PanelState& panel);

// The mouse over the panel puts a point on the line, at the pointer's x, or
// at its y on a steep line, and shows its coordinates beside it; leaving the
// panel hides it. A click holds the point there, and says it to a screen
// reader, until the next click, the next press of "ЖМИ!" or Escape.
void pointerAction(form1::Form1& form, PanelState& panel, runtime::PointerAction action, double twipsX,
                   double twipsY);

}  // namespace presenter
