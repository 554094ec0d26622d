#pragma once

#include "form1/form1.h"
#include "runtime/run_application.h"

namespace app {

// The click of "y=kx+b": the invitation gives way to the two entry boxes.
void command1Click(form1::Form1& form);

// Any change of the text of the box for b offers the button that plots.
void text2Change(form1::Form1& form);

// Form1 with its three handlers and the picture's commands, and what the run
// time is to know of the program: what it hands to the run time.
const runtime::Project& project();

}  // namespace app
