/*
 * Looks up the controls of a built window by name once, so that handlers can use them as plain
 * members; the Form has to outlive this object, which owns none of them.
 */
#include "ui/form1.h"

#include <string>

namespace ui {

Form1::Form1(Form& window)
    : form(window),
      Text2(form.get<TextBox>("Text2")),
      Command2(form.get<CommandButton>("Command2")),
      Text1(form.get<TextBox>("Text1")),
      Command1(form.get<CommandButton>("Command1")),
      Picture1(form.get<PictureBox>("Picture1")),
      Label2(form.get<Label>("Label2")),
      Label4(form.get<Label>("Label4")),
      Label3(form.get<Label>("Label3")),
      Line1(form.get<Line>("Line1")),
      Line2(form.get<Line>("Line2")),
      Line3(form.get<Line>("Line3")),
      Line4(form.get<Line>("Line4")),
      Line5(form.get<Line>("Line5")),
      Line6(form.get<Line>("Line6")),
      Line7(form.get<Line>("Line7")) {
    // The index is part of the name: i = 3 looks up "Label1(3)".
    for (std::size_t i = 0; i < label1_.size(); ++i)
        label1_[i] = &form.get<Label>("Label1(" + std::to_string(i) + ")");
}

}  // namespace ui
