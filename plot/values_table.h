#pragma once

#include <string>
#include <vector>

#include "plot/compare.h"
#include "plot/frame.h"

// The table of values beside the graph, as a pupil fills one in: x at
// -2, -1, 0, 1 and 2 cells, and y of each line shown at those x. Pure: the
// window shows it as a table.
namespace plot {

struct ValuesRow {
    std::string equation;             // the row's header, "y = 2x + 1"
    std::vector<std::string> values;  // y at each column's x, as the readout writes it
};

struct ValuesTable {
    std::vector<std::string> columns;  // the x of each column: "-2", "-1", "0", "1", "2"
    std::vector<ValuesRow> rows;       // one a line, oldest first
};

// The cells of squared paper the columns stand at.
inline constexpr int kValuesFirstCell = -2, kValuesLastCell = 2;

// x is exact, in the general number format; y = kx + b is computed in
// double precision and written with at most four decimals, «≈» before it
// when that rounds it, as the readout writes a point's y.
ValuesTable valuesTable(const Frame& frame, const std::vector<KeptLine>& lines);

// The table as tab-separated text, which pastes into a spreadsheet as cells:
// «x» and the column's x in the first line, then each row's equation and its
// values, a line each.
std::string tabSeparated(const ValuesTable& table);

}  // namespace plot
