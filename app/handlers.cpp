#include "app/handlers.h"

#include <memory>

#include "plot/show_graph.h"
#include "ui/form1_layout.h"

namespace app {

void command1Click(ui::Form1& form) {
    form.Label2.setVisible(false);
    form.Label3.setVisible(true);
    form.Label4.setVisible(true);
    form.Text1.setVisible(true);
    form.Text2.setVisible(true);
}

void text2Change(ui::Form1& form) {
    form.Command2.setVisible(true);
}

namespace {

void wireHandlers(ui::Form& window) {
    // The handlers share one view of the controls; the form's controls keep
    // it alive through their handlers.
    const auto form = std::make_shared<ui::Form1>(window);
    form->Command1.onClick([form] { command1Click(*form); });
    form->Text2.onChange([form] { text2Change(*form); });
    form->Command2.onClick([form] { plot::command2Click(*form); });
}

}  // namespace

const ui::Project& project() {
    static const ui::Project lineplot{ui::form1Layout(), wireHandlers};
    return lineplot;
}

}  // namespace app
