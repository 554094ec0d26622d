#pragma once

#include <string_view>

#include "plot/graph.h"
#include "ui/form1.h"

namespace plot {

inline constexpr std::string_view kNumberTooLargeMessage = "Слишком большое число. Введите k и b поменьше.";

// The click of "ЖМИ!": reads both texts before anything changes, then either
// redraws the panel or, for a number too large to handle, says so and leaves
// the screen as it was.
void command2Click(ui::Form1& form);

// Puts a computed graph on the panel, in the order the controls are updated.
void showGraph(ui::Form1& form, const Graph& graph);

}  // namespace plot
