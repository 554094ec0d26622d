#pragma once

#include <functional>
#include <memory>

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

// What a program hands to the run time: its start-up form and the wiring of
// the handlers to the events of that form's controls.
struct Project {
    const FormLayout& startupForm;
    std::function<void(Form&)> wireHandlers;
};

// Sets up what every window of the run time relies on: the style and the
// fonts. Needs a QApplication.
void prepareApplication();

// Builds the project's start-up form with its handlers wired, by default not
// yet shown.
std::unique_ptr<Form> loadStartupForm(const Project& project, Form::Showing showing = Form::Showing::Later);

// Builds the start-up form, showing it at once, and runs the event loop until
// the window closes; returns the program's exit status.
int runApplication(int argc, char** argv, const Project& project);

}  // namespace ui
