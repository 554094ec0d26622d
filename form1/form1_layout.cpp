#include "form1/form1_layout.h"

#include <array>
#include <string_view>

namespace form1 {
namespace {

using runtime::Align, runtime::ControlLayout, runtime::Font, runtime::FormLayout, runtime::Kind, runtime::Rgb;

// Marks what belongs to the vertical scale: its three ticks and the captions beside them. Each
// tick runs from x 3600 to 3840, 120 twips either side of the axis at 3720. Command2's background
// shares this constant, so a new shade changes the button too.
constexpr Rgb kGreen{0, 192, 0};
// Used for the axis name Y alone, which sets it apart from the scale caption 10 at the same height
// across the axis.
constexpr Rgb kDarkGreen{0, 128, 0};
// The horizontal axis's counterpart to kGreen: its name X, the tick Line7 and the caption under
// that tick.
constexpr Rgb kBrown{128, 64, 0};
// Colours the graph itself, Line3. Since y grows downwards, its start at y 4680 and end at y 240
// make a line that rises to the right.
constexpr Rgb kNavy{0, 0, 128};
// Background of the y=kx+b button, and of no other row.
constexpr Rgb kLightCyan{192, 255, 255};
// Shared by Picture1 and the labels on it. The two must stay equal, or each label's background
// would stand out as a patch on the panel.
constexpr Rgb kWhite{255, 255, 255};

constexpr Font kPanelFont{9.75, true, false};
constexpr Font kAxisNumberFont{9.75, false, false};
constexpr Rgb kAxisNumberGrey{80, 80, 80};
constexpr Rgb kBlack{0, 0, 0};

// A number of an axis on squared paper: hidden until «Сетка» shows it, and
// placed then beside its tick.
// clang-format off
constexpr ControlLayout axisNumber(std::string_view name, int tabIndex) {
    // Left and top are not given here, so they keep ControlLayout's defaults until the number is
    // placed. The name is only a view: its characters must outlive the table, as the literals
    // passed below do. Tab indexes 15 to 22 follow on from Label1(6) with 14 and stop before
    // Readout with 23, so a ninth number would have to move Readout's index and raise kAxisNumbers
    // in form1.h.
    return {.name = name, .kind = Kind::Label, .parent = "Picture1", .width = 735, .height = 255,
            .background = kWhite, .foreground = kAxisNumberGrey, .font = kAxisNumberFont,
            .alignment = Align::Center, .visible = false, .tabIndex = tabIndex};
}

// A row of the legend of lines compared, beside its line's swatch, and the
// coordinates of a crossing of two lines, beside its dot: hidden until lines
// are compared.
constexpr ControlLayout legendRow(std::string_view name, int tabIndex) {
    return {.name = name, .kind = Kind::Label, .parent = "Picture1", .width = 1500, .height = 255,
            .background = kWhite, .foreground = kBlack, .font = kAxisNumberFont,
            .alignment = Align::Left, .visible = false, .tabIndex = tabIndex};
}
constexpr ControlLayout crossingLabel(std::string_view name, int tabIndex) {
    return {.name = name, .kind = Kind::Label, .parent = "Picture1", .width = 1695, .height = 255,
            .background = kWhite, .foreground = kBlack, .font = kPanelFont,
            .alignment = Align::Left, .visible = false, .tabIndex = tabIndex};
}
// clang-format on

// The rows inside Picture1 stand in drawing order, bottom first: the axes, the
// graph and the ticks, then the labels, whose white shows only as a narrow halo
// around their glyphs, so that every caption reads whole over the lines and
// cuts no more of them than its text needs.
// One row a control reads as a table, so the formatter leaves it alone.
// clang-format off
constexpr std::array kForm1Controls{
    ControlLayout{.name = "Text2", .kind = Kind::TextBox,
                  .left = 1800, .top = 2760, .width = 495, .height = 405,
                  .font = {12}, .accessibleName = "введите b", .notesLabel = "Notes",
                  .visible = false, .tabIndex = 6},
    ControlLayout{.name = "Command2", .kind = Kind::CommandButton,
                  .left = 2520, .top = 2520, .width = 735, .height = 375,
                  .caption = "ЖМИ!", .background = kGreen, .font = {9.75, true},
                  .isDefault = true, .visible = false, .tabIndex = 4},
    ControlLayout{.name = "Text1", .kind = Kind::TextBox,
                  .left = 1800, .top = 2160, .width = 375, .height = 405,
                  .font = {12}, .accessibleName = "введите k", .notesLabel = "Notes",
                  .visible = false, .tabIndex = 3},
    ControlLayout{.name = "Command1", .kind = Kind::CommandButton,
                  .left = 240, .top = 960, .width = 1935, .height = 855,
                  .caption = "y=kx+b", .background = kLightCyan, .font = {18},
                  .visible = true, .tabIndex = 1},
    ControlLayout{.name = "Picture1", .kind = Kind::PictureBox,
                  .left = 3360, .top = 0, .width = 7575, .height = 5175,
                  .background = kWhite, .accessibleName = "График",
                  .visible = false, .tabIndex = 0},
    ControlLayout{.name = "Label2", .kind = Kind::Label,
                  .left = 0, .top = 0, .width = 3135, .height = 735,
                  .caption = "Хочешь попробовать - жми на кнопку!", .font = {12, true, true},
                  .alignment = Align::Center, .visible = true, .tabIndex = 7},
    ControlLayout{.name = "Label4", .kind = Kind::Label,
                  .left = 120, .top = 2760, .width = 1575, .height = 495,
                  .caption = "введите b", .font = {13.5}, .alignment = Align::Left,
                  .border = true, .visible = false, .tabIndex = 5},
    ControlLayout{.name = "Label3", .kind = Kind::Label,
                  .left = 120, .top = 2160, .width = 1575, .height = 495,
                  .caption = "введите k", .font = {13.5}, .alignment = Align::Left,
                  .border = true, .visible = false, .tabIndex = 2},

    ControlLayout{.name = "Line2", .kind = Kind::Line, .parent = "Picture1",
                  .x1 = 0, .y1 = 2505, .x2 = 7440, .y2 = 2505, .lineWidth = 1},
    ControlLayout{.name = "Line1", .kind = Kind::Line, .parent = "Picture1",
                  .x1 = 3720, .y1 = 0, .x2 = 3720, .y2 = 5040, .lineWidth = 1},
    ControlLayout{.name = "Line3", .kind = Kind::Line, .parent = "Picture1",
                  .x1 = 240, .y1 = 4680, .x2 = 7200, .y2 = 240, .foreground = kNavy, .lineWidth = 2},
    ControlLayout{.name = "Line4", .kind = Kind::Line, .parent = "Picture1",
                  .x1 = 3600, .y1 = 40, .x2 = 3840, .y2 = 40, .foreground = kGreen, .lineWidth = 2},
    ControlLayout{.name = "Line6", .kind = Kind::Line, .parent = "Picture1",
                  .x1 = 3600, .y1 = 5000, .x2 = 3840, .y2 = 5000, .foreground = kGreen, .lineWidth = 2},
    ControlLayout{.name = "Line5", .kind = Kind::Line, .parent = "Picture1",
                  .x1 = 3600, .y1 = 1200, .x2 = 3840, .y2 = 1200, .foreground = kGreen, .lineWidth = 2},
    ControlLayout{.name = "Line7", .kind = Kind::Line, .parent = "Picture1",
                  .x1 = 4440, .y1 = 2400, .x2 = 4440, .y2 = 2640, .foreground = kBrown, .lineWidth = 2},

    ControlLayout{.name = "Label1(5)", .kind = Kind::Label, .parent = "Picture1",
                  .left = 2880, .top = 4920, .width = 735, .height = 255,
                  .caption = "-10", .background = kWhite, .foreground = kGreen, .font = kPanelFont,
                  .alignment = Align::Right, .tabIndex = 13},
    ControlLayout{.name = "Label1(3)", .kind = Kind::Label, .parent = "Picture1",
                  .left = 2640, .top = 0, .width = 855, .height = 255,
                  .caption = "10", .background = kWhite, .foreground = kGreen, .font = kPanelFont,
                  .alignment = Align::Right, .tabIndex = 12},
    ControlLayout{.name = "Label1(1)", .kind = Kind::Label, .parent = "Picture1",
                  .left = 7200, .top = 2160, .width = 375, .height = 255,
                  .caption = "X", .background = kWhite, .foreground = kBrown, .font = kPanelFont,
                  .alignment = Align::Center, .tabIndex = 9},
    ControlLayout{.name = "Label1(2)", .kind = Kind::Label, .parent = "Picture1",
                  .left = 3720, .top = 2280, .width = 375, .height = 255,
                  .caption = "0", .background = kWhite, .font = kPanelFont,
                  .alignment = Align::Center, .tabIndex = 10},
    ControlLayout{.name = "Label1(4)", .kind = Kind::Label, .parent = "Picture1",
                  .left = 2880, .top = 1080, .width = 615, .height = 255,
                  .caption = "5", .background = kWhite, .foreground = kGreen, .font = kPanelFont,
                  .alignment = Align::Right, .tabIndex = 11},
    ControlLayout{.name = "Label1(0)", .kind = Kind::Label, .parent = "Picture1",
                  .left = 3840, .top = 0, .width = 375, .height = 255,
                  .caption = "Y", .background = kWhite, .foreground = kDarkGreen, .font = kPanelFont,
                  .alignment = Align::Center, .tabIndex = 8},
    ControlLayout{.name = "Label1(6)", .kind = Kind::Label, .parent = "Picture1",
                  .left = 4320, .top = 2760, .width = 615, .height = 255,
                  .caption = "5", .background = kWhite, .foreground = kBrown, .font = kPanelFont,
                  .alignment = Align::Left, .tabIndex = 14},

    axisNumber("AxisNumber(0)", 15), axisNumber("AxisNumber(1)", 16), axisNumber("AxisNumber(2)", 17),
    axisNumber("AxisNumber(3)", 18), axisNumber("AxisNumber(4)", 19), axisNumber("AxisNumber(5)", 20),
    axisNumber("AxisNumber(6)", 21), axisNumber("AxisNumber(7)", 22),

    // A point's coordinates, beside the point that the keys walk along the line.
    ControlLayout{.name = "Readout", .kind = Kind::Label, .parent = "Picture1",
                  .width = 1695, .height = 255,
                  .background = kWhite, .foreground = kPointRed, .font = kPanelFont,
                  .alignment = Align::Left, .visible = false, .tabIndex = 23},

    // Lines compared: the legend's rows, and the coordinates of the points
    // where the newest line crosses the earlier ones.
    legendRow("Legend(0)", 24), legendRow("Legend(1)", 25), legendRow("Legend(2)", 26),
    legendRow("Legend(3)", 27), legendRow("Legend(4)", 28), legendRow("Legend(5)", 29),
    crossingLabel("Crossing(0)", 30), crossingLabel("Crossing(1)", 31), crossingLabel("Crossing(2)", 32),
    crossingLabel("Crossing(3)", 33), crossingLabel("Crossing(4)", 34),

    // The boxes' notes in plain sight, under the boxes, while a note stands.
    ControlLayout{.name = "Notes", .kind = Kind::Label,
                  .left = 120, .top = 3285, .width = 3135, .height = 1800,
                  .visible = false, .tabIndex = 35},

    // The table of values, below the panel, hidden until it is asked for;
    // Tab meets it just after the panel.
    ControlLayout{.name = "ValuesTable", .kind = Kind::Table,
                  .left = 3360, .top = 5295, .width = 7575, .height = 2400,
                  .font = kAxisNumberFont, .accessibleName = "Таблица значений",
                  .visible = false, .tabIndex = 0},
};
// clang-format on

constexpr FormLayout kForm1{
    .name = "Form1",
    .caption = "Построение графика линейной функции",
    .clientWidth = 4680,
    .clientHeight = 3180,
    .startsMaximized = true,
    .controls = kForm1Controls,
};

}  // namespace

// Callers share one constant that lives as long as the program, so they may keep the reference,
// and it is ready even while other static objects are being set up. The client size in it is
// smaller than the controls' full extent: Picture1 ends at 3360 + 7575 = 10935 twips across,
// against a client width of 4680, so the panel shows whole only in a larger window, such as the
// maximized one it starts with.
const FormLayout& form1Layout() {
    return kForm1;
}

}  // namespace form1
