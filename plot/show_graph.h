#pragma once

#include <string_view>

#include "form1/form1.h"
#include "plot/graph.h"

namespace plot {

// The click of "ЖМИ!": reads both texts before anything changes, then either
// redraws the panel and lets each box say what it read, or, for a number too
// large to handle or a division by zero, says so, marks the box at fault with
// that message and shows the panel's picture as the earlier numbers' one.
void command2Click(form1::Form1& form);

// Puts a refused press on the screen, in the order the controls are updated.
void showRefusal(form1::Form1& form, const GraphResult& refusal);

// Puts a computed graph, its captions placed, on the panel, in the order the
// controls are updated.
void showGraph(form1::Form1& form, const Graph& graph);

}  // namespace plot
