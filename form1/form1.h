#pragma once

#include <array>

#include "runtime/form.h"

namespace form1 {

// The controls of Form1 by their names, for the handlers.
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
