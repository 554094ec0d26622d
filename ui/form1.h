#pragma once

#include <array>

#include "ui/form.h"

namespace ui {

// The controls of Form1 by their names, for the handlers.
struct Form1 {
    explicit Form1(Form& window);

    Form& form;
    TextBox& Text2;
    CommandButton& Command2;
    TextBox& Text1;
    CommandButton& Command1;
    PictureBox& Picture1;
    Label& Label2;
    Label& Label4;
    Label& Label3;
    Line& Line1;
    Line& Line2;
    Line& Line3;
    Line& Line4;
    Line& Line5;
    Line& Line6;
    Line& Line7;

    // The array of labels on the panel, Label1(0) to Label1(6).
    Label& Label1(int index) const { return *label1_.at(static_cast<std::size_t>(index)); }

private:
    std::array<Label*, 7> label1_;
};

}  // namespace ui
