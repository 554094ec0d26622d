#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/rect.h"
#include "runtime/layout.h"

class QFont;
class QPainter;
class QPoint;
class QRect;
class QSize;
class QString;
class QWidget;

// The controls a form is made of, with the properties and events the program
// uses. Positions are single-precision twips; a value read back is the last one
// assigned, whatever the screen could make of it.
namespace runtime {

class PictureBox;

using TwipsRect = numbers::Rect;

class Control {
public:
    explicit Control(const ControlLayout& layout);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // The widget that shows the control; a line has none of its own.
    virtual QWidget* widget() const = 0;

    // The whole window's zoom, 1 for the layout's own size: positions, sizes,
    // fonts and line widths follow it. The properties keep their twips.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);

protected:
    virtual void showVisibility() = 0;
    virtual void showZoom() = 0;

private:
    std::string name_;
    bool visible_;
    double zoom_ = 1.0;
};

// A control in a box of its own on its parent, which its widget shows at the
// window's zoom along with any text of the control, in the layout's font.
class BoxedControl : public Control {
public:
    // The box in pixels at a zoom, its edges rounded as twipsToRect() rounds
    // them: where the control stands once the window is at that zoom.
    QRect boxAt(double zoom) const;

protected:
    explicit BoxedControl(const ControlLayout& layout);

    // The box in twips, as the layout or the last move placed it.
    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    void moveTo(float left, float top);

    // The font at a zoom.
    QFont fontAt(double zoom) const;

    void showVisibility() override;

private:
    float left_, top_, width_, height_;
    Font font_;
};

class CommandButton final : public BoxedControl {
public:
    CommandButton(const ControlLayout& layout, QWidget* parent);
    QWidget* widget() const override;

    void onClick(std::function<void()> handler);
    // Clicks the button as a user would, if it can be seen.
    void press();

private:
    void showZoom() override;
    struct Widget;
    Widget* widget_;
    std::function<void()> click_;
};

class TextBox final : public BoxedControl {
public:
    TextBox(const ControlLayout& layout, QWidget* parent);
    QWidget* widget() const override;

    std::string text() const;  // UTF-8
    void setText(std::string_view text);
    // Raised on every change of the text, typed or assigned.
    void onChange(std::function<void()> handler);
    // Raised when Enter is pressed in the box.
    void onEnter(std::function<void()> handler);

    // A word about the text that does not stop anything: the box is marked,
    // and the note is its tooltip and its description to a screen reader. An
    // empty note takes the mark away; so does the next change of the text.
    void setNote(std::string_view note);
    const std::string& note() const { return note_; }
    // Raised whenever the note changes, set by the program or taken away by
    // a change of the text, or put there by the box itself.
    void onNoteChange(std::function<void()> handler);

private:
    void showZoom() override;
    struct Widget;
    Widget* widget_;
    std::function<void()> change_;
    std::function<void()> enter_;
    std::function<void()> noteChange_;
    std::string note_;
};

class Label final : public BoxedControl {
public:
    Label(const ControlLayout& layout, QWidget* parent);
    // A label on a picture box shows its background only as a narrow halo
    // around its glyphs, which the box paints over its lines: a line beneath
    // the label shows everywhere else, and none touches the text.
    Label(const ControlLayout& layout, PictureBox& container);
    QWidget* widget() const override;

    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view caption);
    // The text's colour, which the layout gives; none where the desktop's
    // palette or the background chooses it.
    std::optional<Rgb> layoutColour() const { return layoutColour_; }
    void setColour(Rgb colour);
    using BoxedControl::left;
    void setLeft(float left);
    using BoxedControl::top;
    void setTop(float top);

    // Where the glyphs of a caption would stand, in twips inside the label's
    // container, were the label to show it with that left and top at the
    // layout's own size, whatever the window's zoom; an empty rectangle for a
    // caption without glyphs.
    TwipsRect inkAt(std::string_view caption, float left, float top) const;

    // Paints the halo of the caption as shown, in its container's coordinates.
    void paintHalo(QPainter& painter) const;
    // How far the halo reaches from the glyphs, in pixels.
    int haloReach() const;

private:
    Label(const ControlLayout& layout, QWidget* parent, PictureBox* container);
    void showVisibility() override;
    void showZoom() override;
    void place();
    QRect haloCover() const;
    QSize setSize(int widest, const QRect& where, double zoom) const;
    double paintingRatio(const QPainter& painter) const;
    struct Setting;
    Setting settingAt(double zoom, const QFont& font) const;
    int chromeAt(double zoom) const;
    int widestRun(const QString& text, const QFont& font, double zoom) const;
    int widestRunOf(const QString& text, const QFont& font, double zoom) const;
    QRect box(int widestRun, float left, float top, double zoom) const;
    struct Widget;
    Widget* widget_;
    PictureBox* container_;
    std::string caption_;
    bool border_;
    Align alignment_;
    std::optional<Rgb> layoutColour_;
    int widestRun_ = -1;  // pixels; not yet measured while negative
};

class Line final : public Control {
public:
    Line(const ControlLayout& layout, PictureBox& container);
    QWidget* widget() const override { return nullptr; }

    float x1() const { return x1_; }
    float y1() const { return y1_; }
    float x2() const { return x2_; }
    float y2() const { return y2_; }
    void setX1(float value);
    void setY1(float value);
    void setX2(float value);
    void setY2(float value);

    int width() const { return width_; }
    Rgb colour() const { return colour_; }
    // Another width in layout pixels, or colour, than the layout's.
    void setWidth(int width);
    void setColour(Rgb colour);
    int layoutWidth() const { return layoutWidth_; }
    Rgb layoutColour() const { return layoutColour_; }

private:
    void showVisibility() override;
    // Its picture box draws it at the box's zoom.
    void showZoom() override {}
    PictureBox& container_;
    float x1_, y1_, x2_, y2_;
    int width_;
    Rgb colour_;
    int layoutWidth_;
    Rgb layoutColour_;
};

// What a table shows: a header for each column and for each row, and the
// rows' cells, all UTF-8.
struct TableContents {
    std::vector<std::string> columns;
    struct Row {
        std::string header;
        std::vector<std::string> cells;
        friend bool operator==(const Row&, const Row&) = default;
    };
    std::vector<Row> rows;
    friend bool operator==(const TableContents&, const TableContents&) = default;
};

// A table of text that the user reads and moves about in, but does not edit.
// A screen reader meets it as a table with its headers. It is made only once
// it first shows, so that a window that never shows it pays nothing for it.
class Table final : public BoxedControl {
public:
    Table(const ControlLayout& layout, QWidget* parent);
    QWidget* widget() const override;

    void setContents(TableContents contents);
    const TableContents& contents() const { return contents_; }
    // What Ctrl+C in the table copies, UTF-8.
    void setCopiedText(std::string_view text);

private:
    void showVisibility() override;
    void showZoom() override;
    void showContents();
    struct Widget;
    Widget* widget_;
    TableContents contents_;
    std::string copied_;
};

// How much room the captions on a picture box have: its inside, and how far
// their glyphs keep from one another and from its edge, all in twips.
struct CaptionRoom {
    double width = 0, height = 0;
    double gap = 0;
    double margin = 0;
};

// A line of the paper a picture box can show beneath everything it holds, as
// in an exercise book: in twips inside the box, and always on whole device
// pixels, so that it stays crisp at every zoom.
struct PaperLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Rgb colour;
    int width = 1;  // in pixels at the layout's own size
    friend bool operator==(const PaperLine&, const PaperLine&) = default;
};

// A line a picture box can draw over its paper and beneath its own lines, in
// twips inside the box: anti-aliased, solid or dashed. Its width, dashes and
// gaps are in pixels at the layout's own size; the dashes start at its first
// end.
struct Stroke {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Rgb colour;
    int width = 1;
    std::vector<double> dashes;  // dash, gap, dash, gap...; solid when empty
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

// A dot a picture box can show over its lines, beneath its captions: in
// twips inside the box, its radius in pixels at the layout's own size.
struct Marker {
    double x = 0, y = 0;
    Rgb colour;
    int radius = 3;
    friend bool operator==(const Marker&, const Marker&) = default;
};

// The keys a picture box passes on while it has the focus.
enum class BoxKey { Left, Right, Up, Down, Home, End, PageUp, PageDown, Escape, Space };

// What the mouse does over the inside of a picture box: a move, a press of
// its main button, or leaving it.
enum class PointerAction { Move, Press, Leave };

// What a program offers beside the picture of a picture box: a context menu
// and the keys that go with it.
class PictureCommands {
public:
    virtual ~PictureCommands() = default;
    // Off while the box is hidden.
    virtual void setEnabled(bool enabled) = 0;
    virtual void showMenu(const QPoint& globalPosition) = 0;
};

class PictureBox final : public BoxedControl {
public:
    // Makes the commands of a box on the widget that shows it.
    using CommandsMaker =
        std::function<std::unique_ptr<PictureCommands>(const PictureBox& box, QWidget* panel)>;

    PictureBox(const ControlLayout& layout, QWidget* parent);
    QWidget* widget() const override;
    // Where the controls inside the box live; positions count from its top-left corner.
    QWidget* inside() const;

    // What the picture shows, told in words to a screen reader, and given as
    // text beside a copied picture.
    void setDescription(std::string_view description);
    // Has a screen reader say the description now, wherever the focus is.
    void announceDescription() const;
    const std::string& description() const { return description_; }
    // The equation of the line shown, which names a saved picture.
    void setEquation(std::string_view equation);
    const std::string& equation() const { return equation_; }
    // A faded picture, halfway to white on the screen and in a copy or a
    // file alike, is one that no longer stands for the texts in the boxes.
    void setFaded(bool faded);
    bool faded() const { return faded_; }

    // Paints the box onto any painter, at that painter's scale, as it stands
    // at the layout's own size whatever the window's zoom, and without the
    // focus highlight, which is no part of the picture.
    void render(QPainter& painter) const;
    // The size render() paints, in pixels.
    QSize pictureSize() const;

    // At the layout's own size, whatever the window's zoom.
    CaptionRoom captionRoom() const;

    // The commands are made when the box first shows, so that a window that
    // never shows its picture pays nothing for them.
    void setCommands(CommandsMaker makeCommands);

    // The dot over the lines; none when absent.
    void setMarker(std::optional<Marker> marker);
    // More dots, beneath that one.
    void setDots(std::vector<Marker> dots);
    // Lines of the program's own, beneath the box's lines; none when empty.
    void setStrokes(std::vector<Stroke> strokes);
    const std::vector<Stroke>& strokes() const;
    // Raised for each key of BoxKey pressed while the box has the focus; a
    // handler that returns false leaves the key to the window.
    void onKey(std::function<bool(BoxKey key, bool shift)> handler);
    // Raised for the mouse over the box's inside, with where it is in twips
    // at the layout's own size whatever the window's zoom; a leave has none.
    void onPointer(std::function<void(PointerAction action, double twipsX, double twipsY)> handler);
    // Has a screen reader say the text now, wherever the focus is.
    void announce(std::string_view text) const;

    // The paper beneath the box's lines and captions; none when empty.
    void setPaper(std::vector<PaperLine> paper);
    const std::vector<PaperLine>& paper() const;

    void addLine(const Line& line);
    void lineChanged();
    // A control inside the box other than a line: render() lays it out at the
    // layout's size along with the box.
    void addContent(Control& control);
    void addLabel(const Label& label);
    // A label on the box moved or changed from one place to another, in
    // pixels inside the box; only there does anything need painting anew.
    void captionChanged(const QRect& before, const QRect& after);

private:
    void showVisibility() override;
    void showZoom() override;
    struct Widget;
    Widget* widget_;
    std::vector<Control*> contents_;
    CommandsMaker makeCommands_;
    std::string description_;
    std::string equation_;
    bool faded_ = false;
};

}  // namespace runtime
