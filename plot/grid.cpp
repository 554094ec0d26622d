/*
 * Lays out the squared paper in twips and decides which axis numbers can be shown on it. The lines
 * depend on the fixed panel geometry alone; a Frame is needed only to turn their positions into
 * values and captions. Numbers are listed by priority, and the filter takes their glyph boxes in
 * that same order, since each number it accepts becomes an obstacle to those after it.
 */
#include "plot/grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "numbers/conversions.h"
#include "plot/caption_rules.h"

namespace plot {

namespace {

constexpr int kCellsPerMajor = 5;

// The range labels stand at the ends of the range, ten cells from the origin.
constexpr int kRangeCells = 10;

// Rounding inwards keeps the lines within the panel: upright, -3720 / 246 = -15.1 gives -15 and
// 3825 / 246 = 15.5 gives 15. The direction flips only the cell count, so the topmost line across,
// at steps = -10, has cells = 10.
std::vector<GridLine> linesOfAxis(double origin, double length, int direction) {
    // Whole twips: every line stands exactly at its multiple of a cell.
    const auto first = static_cast<int>(std::ceil(-origin / Frame::kCellTwips));
    const auto last = static_cast<int>(std::floor((length - origin) / Frame::kCellTwips));
    std::vector<GridLine> lines;
    for (int steps = first; steps <= last; ++steps)
        lines.push_back({origin + steps * Frame::kCellTwips, direction * steps, steps % kCellsPerMajor == 0});
    return lines;
}

}  // namespace

GridLines gridLines() {
    // Upwards in units is downwards in twips.
    return {linesOfAxis(Frame::kOriginX, Frame::kInsideWidth, 1),
            linesOfAxis(Frame::kOriginY, Frame::kInsideHeight, -1)};
}

std::vector<AxisNumber> axisNumbers(const Frame& frame) {
    const GridLines grid = gridLines();
    std::vector<AxisNumber> numbers;
    for (const GridLine& line : grid.upright)
        if (line.major && line.cells != 0)
            numbers.push_back({Axis::x, line.cells, frame.twipsToX(line.twips),
                               frame.scaleCaption(line.cells), line.twips, Frame::kOriginY});
    // The range labels belong to the y axis, so only 5 and -5 remain here, while the x axis keeps
    // its 10 and -10.
    for (const GridLine& line : grid.across)
        if (line.major && line.cells != 0 && std::abs(line.cells) != kRangeCells)
            numbers.push_back({Axis::y, line.cells, frame.twipsToY(line.twips),
                               frame.scaleCaption(line.cells), Frame::kOriginX, line.twips});
    // Where numbers crowd each other, those nearest the origin are kept.
    std::stable_sort(numbers.begin(), numbers.end(), [](const AxisNumber& a, const AxisNumber& b) {
        // Negating cells puts the positive number of a pair first: x 5, x -5, y 5, y -5, x 10.
        return std::tuple(std::abs(a.cells), a.axis, -a.cells) <
               std::tuple(std::abs(b.cells), b.axis, -b.cells);
    });
    return numbers;
}

std::vector<bool> keptAxisNumbers(const std::vector<InkBox>& numbers, const Graph& placed,
                                  const CaptionInk& placedInk, const std::vector<LineEnds>& lines) {
    std::vector<InkBox> shown = caption_rules::graphCaptions(placed, placedInk);
    std::vector<bool> kept;
    kept.reserve(numbers.size());
    for (const InkBox& number : numbers) {
        const bool fits = caption_rules::inside(number, placedInk) &&
                          caption_rules::apartFromAll(number, shown, placedInk.gap) &&
                          caption_rules::clearOfLines(number, lines, placedInk.gap);
        kept.push_back(fits);
        // A rejected number is not added, so it blocks no later one.
        if (fits) shown.push_back(number);
    }
    return kept;
}

std::string cellDescription(const Frame& frame) {
    // The same tenth of the range that kCellTwips spans.
    return "Клетка — " + numbers::doubleToText(frame.range() / 10) + ".";
}

}  // namespace plot
