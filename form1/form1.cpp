/*
 * Ties each control of the window to a typed member once, by its name in the layout table, so that
 * handlers reach controls without looking them up again.
 */
#include "form1/form1.h"

#include <string>

namespace form1 {

// The form member is declared first in the struct and so is initialized first; every initializer
// after it calls form.get.
Form1::Form1(runtime::Form& window)
    : form(window),
      Text2(form.get<runtime::TextBox>("Text2")),
      Command2(form.get<runtime::CommandButton>("Command2")),
      Text1(form.get<runtime::TextBox>("Text1")),
      Command1(form.get<runtime::CommandButton>("Command1")),
      Picture1(form.get<runtime::PictureBox>("Picture1")),
      Label2(form.get<runtime::Label>("Label2")),
      Label4(form.get<runtime::Label>("Label4")),
      Label3(form.get<runtime::Label>("Label3")),
      Line1(form.get<runtime::Line>("Line1")),
      Line2(form.get<runtime::Line>("Line2")),
      Line3(form.get<runtime::Line>("Line3")),
      Line4(form.get<runtime::Line>("Line4")),
      Line5(form.get<runtime::Line>("Line5")),
      Line6(form.get<runtime::Line>("Line6")),
      Line7(form.get<runtime::Line>("Line7")),
      Readout(form.get<runtime::Label>("Readout")),
      Notes(form.get<runtime::Label>("Notes")),
      ValuesTable(form.get<runtime::Table>("ValuesTable")) {
    // These elements are pointers because an array cannot hold references; they are indeterminate
    // until this loop fills them.
    for (std::size_t i = 0; i < label1_.size(); ++i)
        label1_[i] = &form.get<runtime::Label>("Label1(" + std::to_string(i) + ")");
    // The array's size sets the names asked for: 8 gives AxisNumber(0) to AxisNumber(7), so a
    // larger kAxisNumbers needs matching layout rows.
    for (std::size_t i = 0; i < axisNumber_.size(); ++i)
        axisNumber_[i] = &form.get<runtime::Label>("AxisNumber(" + std::to_string(i) + ")");
    for (std::size_t i = 0; i < legend_.size(); ++i)
        legend_[i] = &form.get<runtime::Label>("Legend(" + std::to_string(i) + ")");
    // Five names, one fewer than the six legend rows, since the newest line has at most five
    // earlier ones to cross.
    for (std::size_t i = 0; i < crossing_.size(); ++i)
        crossing_[i] = &form.get<runtime::Label>("Crossing(" + std::to_string(i) + ")");
}

}  // namespace form1
