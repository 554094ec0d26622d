#pragma once

#include <string>
#include <vector>

#include "plot/captions.h"
#include "plot/frame.h"
#include "plot/graph.h"

// Squared paper under the graph: one cell is a tenth of the range on both
// axes, the lines run across the whole panel, every fifth counted from the
// origin darker, and the axes are numbered at every fifth cell. Pure: the
// window draws the lines and measures the numbers' glyphs.
namespace plot {

// One line of the paper. Its cells are counted from the origin, positive
// to the right and upwards, as the units are.
struct GridLine {
    double twips = 0;  // the x of an upright line, the y of one across
    int cells = 0;
    bool major = false;  // every fifth from the origin, the axes' own among them

    bool operator==(const GridLine&) const = default;
};

// The paper is the same for every range, since the range always spans the
// same twips; only what a cell is worth changes. The axes are drawn over the
// two lines through the origin, and their ticks stand where the other lines
// cross them.
struct GridLines {
    std::vector<GridLine> upright;  // from left to right
    std::vector<GridLine> across;   // from top to bottom
};

GridLines gridLines();

enum class Axis { x, y };

// A number of an axis, at every fifth cell but the origin's and where the
// range labels stand, written as they are.
struct AxisNumber {
    Axis axis = Axis::x;
    int cells = 0;  // from the origin, positive to the right and upwards
    double value = 0;
    std::string caption;
    double tickX = 0, tickY = 0;  // where its tick meets its axis, in twips
};

// Nearest the origin first, the x axis before the y axis at each distance.
std::vector<AxisNumber> axisNumbers(const Frame& frame);

// Which of the numbers the panel shows, given where the glyphs of each would
// stand (numbers, in the order axisNumbers gives them), the graph with its
// captions placed, the captions' glyphs as placed, and the lines drawn. A
// number is shown only whole inside the panel, apart from every caption shown
// and every number shown before it, and the gap away from every line, whose
// white would cut it; otherwise it is left out, never moved, so that no
// number stands away from its tick.
std::vector<bool> keptAxisNumbers(const std::vector<InkBox>& numbers, const Graph& placed,
                                  const CaptionInk& placedInk, const std::vector<LineEnds>& lines);

// What a cell is worth, for the panel's description: «Клетка — 1.».
std::string cellDescription(const Frame& frame);

}  // namespace plot
