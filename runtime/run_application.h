#pragma once

#include <functional>
#include <memory>

#include "runtime/form.h"
#include "runtime/layout.h"
#include "runtime/program.h"

namespace runtime {

// What a program hands to the run time: its start-up form, the wiring of the
// handlers to the events of that form's controls, and what the run time is
// to know of it.
struct Project {
    const FormLayout& startupForm;
    std::function<void(Form&)> wireHandlers;
    Program program;
};

// Sets up what every window of the run time relies on: the style, the fonts,
// the program's name and icon. Needs a QApplication.
void prepareApplication(const Program& program);

// Builds the project's start-up form with its handlers wired, by default not
// yet shown.
std::unique_ptr<Form> loadStartupForm(const Project& project, Form::Showing showing = Form::Showing::Later);

// Builds the start-up form, showing it at once, and runs the event loop until
// the window closes; returns the program's exit status.
int runApplication(int argc, char** argv, const Project& project);

}  // namespace runtime
