#include "plot/values_table.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "plot/trace.h"

namespace plot {

ValuesTable valuesTable(const Frame& frame, const std::vector<KeptLine>& lines) {
    ValuesTable table;
    std::vector<double> xs;
    for (int cells = kValuesFirstCell; cells <= kValuesLastCell; ++cells) {
        // A cell is a tenth of the range, a power of ten: x is the double
        // nearest to its decimal, and is written exactly, as the axes'
        // numbers are.
        table.columns.push_back(frame.scaleCaption(cells));
        const std::string decimal = std::to_string(cells) + "e" + std::to_string(frame.exponent() - 1);
        double x = 0;
        std::from_chars(decimal.data(), decimal.data() + decimal.size(), x);
        xs.push_back(x);
    }
    for (const KeptLine& line : lines) {
        ValuesRow row{line.equation, {}};
        for (const double x : xs) {
            // As the point on the line computes its y.
            const double y = std::fma(line.k, x, line.b);
            const auto magnitude = [](double value) { return std::fmin(std::fabs(value), DBL_MAX); };
            const double terms = std::max({magnitude(line.k * x), magnitude(line.b), magnitude(y)});
            bool rounded = false;
            const std::string text = computedText(y, terms, rounded);
            std::string value = rounded ? "≈" : "";
            value += text;
            row.values.push_back(std::move(value));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string tabSeparated(const ValuesTable& table) {
    std::string text = "x";
    for (const std::string& column : table.columns) {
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
