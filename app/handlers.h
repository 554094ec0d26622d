#pragma once

#include "ui/form1.h"
#include "ui/run_application.h"

namespace app {

// The click of "y=kx+b": the invitation gives way to the two entry boxes.
void command1Click(ui::Form1& form);

// Any change of the text of the box for b offers the button that plots.
void text2Change(ui::Form1& form);

// Form1 with its three handlers: what the program hands to the run time.
const ui::Project& project();

}  // namespace app
