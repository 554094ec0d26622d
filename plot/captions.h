#pragma once

#include "numbers/rect.h"
#include "plot/graph.h"

// The second step of a graph: with the glyphs of its captions measured in the
// window's fonts at the layout's own size, the label of b and the x-intercept
// label are moved or hidden so that every caption shown reads whole, inside the
// panel and apart from the others. Pure, like computeGraph: the measuring is
// the window's.
namespace plot {

// Where the glyphs of a caption stand, in twips inside the panel.
using InkBox = numbers::Rect;

// What the window measured for one graph: the inside of the panel, how much
// room glyphs keep, and where the glyphs of each caption stand with the
// captions and positions computeGraph gave.
struct CaptionInk {
    double panelWidth = 0, panelHeight = 0;
    double gap = 0;     // between the glyphs of two captions
    double margin = 0;  // between glyphs and the panel's edge

    // These never move.
    InkBox rangeTop, rangeBottom;  // Label1(3), Label1(5)
    InkBox xName, yName, origin;   // Label1(1), Label1(0), Label1(2)

    InkBox intercept;  // Label1(4), when computeGraph shows it
    InkBox root;       // Label1(6), when computeGraph shows it
};

// The x-intercept label is shown only while its tick is inside the panel, and
// slides inward along the x axis when it would stick out of an edge. The label
// of b moves up or down, whichever is the shorter way, just clear of whatever
// caption it would overlap or of the edge it would stick out of. A caption
// that finds no such place is hidden. Then the picture is told in words.
void placeCaptions(Graph& graph, const CaptionInk& ink);

}  // namespace plot
