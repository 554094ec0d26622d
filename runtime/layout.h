#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// A form is described by data: one row a control, with the properties it
// starts with. Positions and sizes are in twips (1/1440 inch, 15 twips to a
// device-independent pixel); inside a picture box they count from its inner
// top-left corner. A row sets only what applies to its kind; building the form
// refuses any other.
namespace runtime {

// Unset is what a row that forgets its kind gets, so that building the form
// can refuse it.
enum class Kind { Unset, CommandButton, TextBox, Label, PictureBox, Line, Table };

enum class Align { Left, Right, Center };

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Font {
    double points = 9.75;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const Font&, const Font&) = default;
};

struct ControlLayout {
    std::string_view name;  // "Command1", "Label1(3)"
    Kind kind = Kind::Unset;
    std::string_view parent;  // empty for the window itself, else a picture box
    // Left, top, width and height of every kind but a line.
    float left = 0, top = 0, width = 0, height = 0;
    // The end points of a line.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string_view caption;
    std::optional<Rgb> background;  // platform default when absent
    std::optional<Rgb> foreground;  // text colour, or a line's colour
    Font font;
    Align alignment = Align::Left;
    bool border = false;              // a single-line border around a label
    int lineWidth = 1;                // a line's width in pixels
    bool isDefault = false;           // Enter in a text box of the form clicks it
    std::string_view accessibleName;  // for controls without a caption of their own
    // A label that shows the notes of a text box: Tab brings it into view
    // along with the box and its prompt, the label just before the box in the
    // tab order.
    std::string_view notesLabel;
    bool visible = true;
    int tabIndex = -1;  // none for a line
};

struct FormLayout {
    std::string_view name;
    std::string_view caption;
    float clientWidth = 0, clientHeight = 0;  // the restored client area
    bool startsMaximized = false;
    std::span<const ControlLayout> controls;  // in drawing order, bottom first
};

}  // namespace runtime
