#pragma once

#include "form1/form1.h"
#include "runtime/run_application.h"

namespace app {

// The click of "y=kx+b": the invitation gives way to the two entry boxes.
void command1Click(form1::Form1& form);

// Any change of the text of the box for b offers the button that plots.
void text2Change(form1::Form1& form);

// Form1 with its seven handlers (the clicks of Command1 and Command2, the
// change of Text2, the note changes of Text1 and Text2, the keys and the
// pointer on Picture1) and the picture's commands, and what the run time is
// to know of the program: what it hands to the run time.
const runtime::Project& project();

}  // namespace app
