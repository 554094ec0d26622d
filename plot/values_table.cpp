/*
 * Works out y for each line at a fixed run of cells and flattens the result to text. The column
 * and row loops share the same bounds and order, so values match their columns by position alone,
 * which the text relies on.
 */
#include "plot/values_table.h"

#include <string>

#include "plot/trace.h"

namespace plot {

ValuesTable valuesTable(const Frame& frame, const std::vector<KeptLine>& lines) {
    ValuesTable table;
    // A cell is ten steps of the point on the line; its x is written as the
    // axes' numbers write it.
    constexpr int kStepsPerCell = 10;
    for (int cells = kValuesFirstCell; cells <= kValuesLastCell; ++cells)
        table.columns.push_back(frame.scaleCaption(cells));
    for (const KeptLine& line : lines) {
        const Trace trace(frame, line.k, line.b);
        ValuesRow row{line.equation, {}};
        for (int cells = kValuesFirstCell; cells <= kValuesLastCell; ++cells) {
            // Cell -2 becomes step -20; a y is given even where the line is off the panel at that
            // x.
            const TracePoint point = trace.atXStep(cells * kStepsPerCell);
            std::string value = point.rounded ? "≈" : "";
            value += point.yText;
            row.values.push_back(std::move(value));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string tabSeparated(const ValuesTable& table) {
    std::string text = "x";
    for (const std::string& column : table.columns) {
        // The tab goes before each cell, so no line ends in a stray one.
        text += '\t';
        text += column;
    }
    text += '\n';
    for (const ValuesRow& row : table.rows) {
        text += row.equation;
        for (const std::string& value : row.values) {
            text += '\t';
            text += value;
        }
        text += '\n';
    }
    return text;
}

}  // namespace plot
