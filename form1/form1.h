#pragma once

#include <array>

#include "runtime/form.h"

namespace form1 {

// The controls of Form1 by their names, for the handlers. The names are the
// old form's, and they stay; what each one is:
//
//   Label2         the invitation, «Хочешь попробовать - жми на кнопку!»
//   Command1       the button «y=kx+b», which gives way to the entry boxes
//   Label3, Text1  the prompt «введите k» and the box for the slope k
//   Label4, Text2  the prompt «введите b» and the box for the intercept b
//   Command2       the button «ЖМИ!», which plots; Enter in a box presses it
//   Notes          the line under the boxes with their notes, «k: …», «b: …»
//   Picture1       the white panel of the graph; all below stand on it
//   Line1, Line2   the y axis and the x axis
//   Line3          the graph, the line y = kx + b
//   Line4, Line6   the ticks of the top and the bottom of the y range
//   Line5          b's tick on the y axis
//   Line7          the x-intercept's tick on the x axis
//   Label1(0)      «Y», the y axis's name
//   Label1(1)      «X», the x axis's name
//   Label1(2)      «0», the origin
//   Label1(3)      the top of the y range, «10»
//   Label1(4)      b's label, beside its tick
//   Label1(5)      the bottom of the y range, «-10»
//   Label1(6)      the x-intercept's label, under its tick
//   AxisNumber(i)  the numbers of the axes on squared paper
//   Legend(i)      a row of the legend of the lines compared
//   Crossing(i)    the coordinates where the newest line crosses an earlier one
//   Readout        the coordinates of the point on the line
//   ValuesTable    the table of values below the panel
struct Form1 {
    explicit Form1(runtime::Form& window);

    runtime::Form& form;
    runtime::TextBox& Text2;
    runtime::CommandButton& Command2;
    runtime::TextBox& Text1;
    runtime::CommandButton& Command1;
    runtime::PictureBox& Picture1;
    runtime::Label& Label2;
    runtime::Label& Label4;
    runtime::Label& Label3;
    runtime::Line& Line1;
    runtime::Line& Line2;
    runtime::Line& Line3;
    runtime::Line& Line4;
    runtime::Line& Line5;
    runtime::Line& Line6;
    runtime::Line& Line7;
    runtime::Label& Readout;
    runtime::Label& Notes;
    runtime::Table& ValuesTable;

    // The array of labels on the panel, Label1(0) to Label1(6).
    runtime::Label& Label1(int index) const { return *label1_.at(static_cast<std::size_t>(index)); }

    // The numbers of the axes on squared paper, AxisNumber(0) to AxisNumber(7).
    static constexpr int kAxisNumbers = 8;
    runtime::Label& AxisNumber(int index) const { return *axisNumber_.at(static_cast<std::size_t>(index)); }

    // Lines compared: a row of the legend for each line, Legend(0) to
    // Legend(5), and the coordinates of each crossing of the newest line with
    // an earlier one, Crossing(0) to Crossing(4).
    static constexpr int kLegendRows = 6;
    static constexpr int kCrossings = kLegendRows - 1;
    runtime::Label& Legend(int index) const { return *legend_.at(static_cast<std::size_t>(index)); }
    runtime::Label& Crossing(int index) const { return *crossing_.at(static_cast<std::size_t>(index)); }

private:
    std::array<runtime::Label*, 7> label1_;
    std::array<runtime::Label*, kAxisNumbers> axisNumber_;
    std::array<runtime::Label*, kLegendRows> legend_;
    std::array<runtime::Label*, kCrossings> crossing_;
};

}  // namespace form1
