/*
 * Builds a form's controls on top of Qt widgets, from layouts that give positions and sizes in
 * twips. Constructors convert the layout to pixels, set up the widget and join its signals to
 * handlers that may be set later. A change of visibility is stored in the base class and then
 * passed to the control's own showVisibility. Lines have no widget: they register with a picture
 * box, whose overlay keeps pointers to them and reads their current values at each paint. Labels
 * and text boxes put off font work until they are shown.
 */
#include "ui/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QWidget>
#include <qdrawutil.h>

#include <optional>
#include <vector>

#include "ui/pixels.h"

namespace ui {
namespace {

// Position and size are rounded separately, so a control's size in pixels does not depend on where
// it stands.
QRect twipsToRect(float left, float top, float width, float height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// Cuts the segment to the rectangle, in place; false when nothing of it is left.
// Qt's rasteriser works in fixed point, so far-away end points must not reach
// it. Each cut point is found from the slope rather than from a fraction of the
// segment: a steep line with ends near the largest float would otherwise lose
// all of its visible piece to rounding.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, const QRectF& box) {
    // One bit per side, so that a corner region has two bits set and the codes of both ends can be
    // combined with bitwise operators.
    enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
    const auto outside = [&box](double x, double y) {
        return (x < box.left() ? kLeft : 0) | (x > box.right() ? kRight : 0) | (y < box.top() ? kTop : 0) |
               (y > box.bottom() ? kBottom : 0);
    };
    // NaN compares false with all four sides and would pass for a point inside, so such values
    // have to be turned away before the codes are computed.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    int code1 = outside(x1, y1), code2 = outside(x2, y2);
    // Each pass moves one outside end onto a side of the box. The limit of eight ends the loop
    // even if rounding keeps leaving an end just outside.
    for (int pass = 0; pass < 8; ++pass) {
        if (!(code1 | code2)) return true;
        // Both ends lie beyond the same side, so no part of the segment can cross the box.
        if (code1 & code2) return false;
        const bool first = code1 != 0;
        const int code = first ? code1 : code2;
        double x = 0, y = 0;
        // The divisor cannot be zero: one end is beyond this side and the other is not, or the
        // test above would have returned. For a box from (0, 0) to (100, 100) and the segment (0,
        // -50) to (150, 100), the first pass gives y = 0, x = 0 + 50 * 1 = 50. The second cuts the
        // far end at x = 100, y = 0 + 50 * 1 = 50, leaving (50, 0) to (100, 50).
        if (code & (kTop | kBottom)) {
            y = (code & kTop) ? box.top() : box.bottom();
            x = x1 + (y - y1) * ((x2 - x1) / (y2 - y1));
        } else {
            x = (code & kLeft) ? box.left() : box.right();
            y = y1 + (x - x1) * ((y2 - y1) / (x2 - x1));
        }
        if (first) {
            x1 = x; y1 = y; code1 = outside(x1, y1);
        } else {
            x2 = x; y2 = y; code2 = outside(x2, y2);
        }
    }
    return !(code1 | code2);
}

}  // namespace

// ---- Control ---------------------------------------------------------------

Control::Control(const ControlLayout& layout) : name_(layout.name), visible_(layout.visible) {}

Control::~Control() = default;

// The flag is stored first because the overrides read it back through visible(). Constructors with
// a widget call showVisibility themselves, since the base constructor cannot reach an override.
void Control::setVisible(bool visible) {
    visible_ = visible;
    showVisibility();
}

// ---- CommandButton ---------------------------------------------------------

// A button in the graphical style: its whole face in its own colour, with the
// classic raised bevel that sinks while it is held down.
struct CommandButton::Widget : QPushButton {
    QColor face;

    Widget(QWidget* parent, QColor faceColour) : QPushButton(parent), face(faceColour) {}

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPalette bevel = palette();
        // The bevel colours are fixed here, so the system's palette does not alter the classic
        // look.
        bevel.setColor(QPalette::Light, QColor(255, 255, 255));
        bevel.setColor(QPalette::Midlight, face.lighter(110));
        bevel.setColor(QPalette::Dark, QColor(128, 128, 128));
        bevel.setColor(QPalette::Shadow, QColor(0, 0, 0));
        const bool sunken = isDown();
        const QBrush faceBrush(face);
        qDrawWinButton(&painter, rect(), bevel, sunken, &faceBrush);

        QRect textArea = rect().adjusted(2, 2, -2, -2);
        // While the button is held, its caption moves one pixel right and down along with the
        // sunken bevel.
        if (sunken) textArea.translate(1, 1);
        painter.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(128, 128, 128));
        painter.setFont(font());
        painter.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());

        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(4, 4, -4, -4);
            focus.backgroundColor = face;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
};

CommandButton::CommandButton(const ControlLayout& layout, QWidget* parent)
    : Control(layout), widget_(new Widget(parent, toQColor(layout.background.value_or(Rgb{240, 240, 240})))) {
    widget_->setObjectName(toQString(layout.name));
    widget_->setText(toQString(layout.caption));
    widget_->setFont(toQFont(layout.font));
    widget_->setGeometry(twipsToRect(layout.left, layout.top, layout.width, layout.height));
    widget_->setFocusPolicy(Qt::StrongFocus);
    // In a dialog a push button is otherwise auto-default, and Enter could press it.
    widget_->setAutoDefault(false);
    // The handler is looked up at the time of the click, so onClick may be called after
    // construction or replace an earlier handler. The lambda holds this, so the control must stay
    // at its address while the widget can still emit.
    QObject::connect(widget_, &QPushButton::clicked, widget_, [this] {
        if (click_) click_();
    });
    showVisibility();
}

CommandButton::~CommandButton() = default;

QWidget* CommandButton::widget() const { return widget_; }

void CommandButton::onClick(std::function<void()> handler) { click_ = std::move(handler); }

// Goes through click(), so the handler runs as for a mouse press. isVisible() also asks for the
// ancestors to be shown: in a window not yet shown, this does nothing.
void CommandButton::press() {
    if (widget_->isVisible() && widget_->isEnabled()) widget_->click();
}

void CommandButton::showVisibility() { widget_->setVisible(visible()); }

// ---- TextBox ---------------------------------------------------------------

// A text box lays out its text as soon as it has a font, so a hidden one gets
// its font only once it is shown: the start-up then resolves no font for it.
struct TextBox::Widget : QLineEdit {
    Widget(QWidget* parent, QFont font) : QLineEdit(parent), pendingFont(std::move(font)) {}
    // Holds the font until the first show and is empty from then on.
    std::optional<QFont> pendingFont;

    // The font is set before the base class handles the event, so the box is first seen with its
    // final font; later shows skip this step.
    void showEvent(QShowEvent* event) override {
        if (pendingFont) {
            setFont(*pendingFont);
            pendingFont.reset();
        }
        QLineEdit::showEvent(event);
    }
};

TextBox::TextBox(const ControlLayout& layout, QWidget* parent)
    : Control(layout), widget_(new Widget(parent, toQFont(layout.font))) {
    widget_->setObjectName(toQString(layout.name));
    widget_->setGeometry(twipsToRect(layout.left, layout.top, layout.width, layout.height));
    widget_->setAccessibleName(toQString(layout.accessibleName));
    widget_->setText(toQString(layout.caption));
    // textChanged also fires when setText puts in a different text, not just on typing, so a
    // change handler that sets the text can be entered again. The caption is set before this
    // connection and so reports no change.
    QObject::connect(widget_, &QLineEdit::textChanged, widget_, [this] {
        if (change_) change_();
    });
    QObject::connect(widget_, &QLineEdit::returnPressed, widget_, [this] {
        if (enter_) enter_();
    });
    showVisibility();
}

TextBox::~TextBox() = default;

QWidget* TextBox::widget() const { return widget_; }

std::string TextBox::text() const { return widget_->text().toStdString(); }

void TextBox::setText(std::string_view text) { widget_->setText(toQString(text)); }

void TextBox::onChange(std::function<void()> handler) { change_ = std::move(handler); }

void TextBox::onEnter(std::function<void()> handler) { enter_ = std::move(handler); }

void TextBox::showVisibility() { widget_->setVisible(visible()); }

// ---- Label -----------------------------------------------------------------

struct Label::Widget : QLabel {
    Widget(QWidget* parent, Label& owner) : QLabel(parent), owner(owner) {}
    Label& owner;

    // Captions are measured only once they can be seen: a hidden label costs
    // the start-up no font.
    void showEvent(QShowEvent* event) override {
        QLabel::showEvent(event);
        // Qt has already marked the widget visible when it sends this event, so place() can now
        // measure the words it skipped while the label was hidden.
        owner.place();
    }
};

Label::Label(const ControlLayout& layout, QWidget* parent)
    : Control(layout),
      widget_(new Widget(parent, *this)),
      caption_(layout.caption),
      left_(layout.left),
      top_(layout.top),
      width_(layout.width),
      height_(layout.height),
      alignment_(layout.alignment) {
    widget_->setObjectName(toQString(layout.name));
    widget_->setFont(toQFont(layout.font));
    widget_->setAutoFillBackground(true);
    QPalette palette = widget_->palette();
    // Without a background in the layout the label keeps the window colour it got from Qt.
    if (layout.background) palette.setColor(QPalette::Window, toQColor(*layout.background));
    palette.setColor(QPalette::WindowText, toQColor(layout.foreground.value_or(Rgb{0, 0, 0})));
    widget_->setPalette(palette);
    widget_->setWordWrap(true);
    widget_->setMargin(0);
    if (layout.border) {
        widget_->setFrameStyle(QFrame::Box | QFrame::Plain);
        widget_->setLineWidth(1);
        widget_->setIndent(2);
    } else {
        // An explicit zero: with a negative indent Qt may work one out from the font.
        widget_->setIndent(0);
    }
    const Qt::Alignment horizontal = alignment_ == Align::Left    ? Qt::AlignLeft
                                     : alignment_ == Align::Right ? Qt::AlignRight
                                                                  : Qt::AlignHCenter;
    widget_->setAlignment(horizontal | Qt::AlignTop);
    widget_->setFocusPolicy(Qt::NoFocus);
    widget_->setText(toQString(caption_));
    // Sets the geometry from the layout alone; the words are measured when the label is shown.
    place();
    showVisibility();
}

Label::~Label() = default;

QWidget* Label::widget() const { return widget_; }

void Label::setCaption(std::string_view caption) {
    // An unchanged caption keeps the measured width and avoids a new layout.
    if (caption == caption_) return;
    caption_ = caption;
    widget_->setText(toQString(caption_));
    // Minus one means not measured yet. place() measures at once if the label is visible,
    // otherwise the next show event brings it about.
    widestWord_ = -1;
    place();
}

// Moving the label keeps the measured word width, so place() does no font work again for a label
// already measured.
void Label::setLeft(float left) {
    left_ = left;
    place();
}

void Label::setTop(float top) {
    top_ = top;
    place();
}

// The caption breaks at blanks to fit the box; a word wider than the box widens
// it, keeping the edge the caption is aligned to, so that no number is cut off.
void Label::place() {
    // Pixels of the width not available to text. A bordered label has 2 * 1 for the frame and 2
    // for the indent, 4 in all; one without a border has 0.
    const int chrome = 2 * widget_->frameWidth() + std::max(0, widget_->indent());
    const int boxWidth = twipsToPixels(width_);
    if (widestWord_ < 0 && widget_->isVisible()) {
        const QFontMetrics metrics(widget_->font());
        widestWord_ = 0;
        // A word that fits even in its widest glyphs needs no shaping.
        const int roomyWord = (boxWidth - chrome) / std::max(1, metrics.maxWidth());
        for (const QString& word : widget_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // With a box of 60 pixels, 4 of chrome and a widest glyph of 14, words of up to 56 /
            // 14 = 4 characters are skipped. If all are skipped, widestWord_ stays 0 and the box
            // keeps its laid-out width.
            if (word.size() <= roomyWord) continue;
            // The drawn shape can be wider than the advance, for instance with slanted glyphs, so
            // the larger of the two counts.
            widestWord_ = std::max({widestWord_, metrics.horizontalAdvance(word), metrics.boundingRect(word).width()});
        }
    }
    const int width = std::max(boxWidth, widestWord_ + chrome);

    const double leftPixels = twipsToPixelsF(left_);
    const double rightPixels = twipsToPixelsF(double(left_) + width_);
    int x = 0;
    // For edges at 10 and 70 pixels and a width grown from 60 to 80, left alignment gives x = 10,
    // right gives 70 - 80 = -10 and centre gives 40 - 40 = 0. The extra width thus goes to the
    // side away from the aligned edge, or to both sides.
    switch (alignment_) {
        case Align::Left: x = roundPixels(leftPixels); break;
        case Align::Right: x = roundPixels(rightPixels) - width; break;
        case Align::Center: x = roundPixels((leftPixels + rightPixels) / 2.0 - width / 2.0); break;
    }
    widget_->setGeometry(x, twipsToPixels(top_), width, twipsToPixels(height_));
}

void Label::showVisibility() { widget_->setVisible(visible()); }

// ---- Line ------------------------------------------------------------------

Line::Line(const ControlLayout& layout, PictureBox& container)
    : Control(layout),
      container_(container),
      x1_(layout.x1),
      y1_(layout.y1),
      x2_(layout.x2),
      y2_(layout.y2),
      width_(std::max(1, layout.lineWidth)),
      colour_(layout.foreground.value_or(Rgb{0, 0, 0})) {
    // The box keeps this object's address, so a line must neither move nor be destroyed while the
    // box can still paint it.
    container_.addLine(*this);
}

// The setters just ask for a repaint. Qt merges pending requests, so moving both ends in one go
// normally costs a single paint.
void Line::setX1(float value) { x1_ = value; container_.lineChanged(); }
void Line::setY1(float value) { y1_ = value; container_.lineChanged(); }
void Line::setX2(float value) { x2_ = value; container_.lineChanged(); }
void Line::setY2(float value) { y2_ = value; container_.lineChanged(); }

void Line::showVisibility() { container_.lineChanged(); }

// ---- PictureBox ------------------------------------------------------------

namespace {

// Paints the lines of a picture box above its labels, anti-aliased at their
// exact fractional positions.
class LineLayer final : public QWidget {
public:
    explicit LineLayer(QWidget* parent) : QWidget(parent) {
        // The layer covers the whole inside of the box, so without this it would take the mouse
        // events meant for the widgets below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    std::vector<const Line*> lines;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Lines are painted in the order they were added, so a later one covers an earlier one
        // where they cross.
        for (const Line* line : lines) {
            if (!line->visible()) continue;
            const int width = line->width();
            // An odd width centred on a pixel's middle covers whole pixels, and so
            // does an even one centred on its edge; a position names its pixel.
            const double offset = (width % 2) ? 0.5 : 0.0;
            // At pixel 10 a vertical line of width 1 is centred on 10.5 and fills 10 to 11; one of
            // width 2 is centred on 10 and fills 9 to 11.
            double x1 = twipsToPixelsF(line->x1()) + offset, y1 = twipsToPixelsF(line->y1()) + offset;
            double x2 = twipsToPixelsF(line->x2()) + offset, y2 = twipsToPixelsF(line->y2()) + offset;
            // The margin is wider than the line, so a cut end with its flat cap falls outside the
            // visible area. For a width of 1 it is 2 pixels on each side.
            const QRectF reach = QRectF(rect()).adjusted(-width - 1, -width - 1, width + 1, width + 1);
            if (!clipSegment(x1, y1, x2, y2, reach)) continue;
            painter.setPen(QPen(toQColor(line->colour()), width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        }
    }
};

}  // namespace

// The box draws a one-pixel border; what it holds lives on the white inside,
// which clips it.
struct PictureBox::Widget : QWidget {
    // Both pointers are filled in by the PictureBox constructor, and addLine and lineChanged rely
    // on them.
    QWidget* inside = nullptr;
    LineLayer* lines = nullptr;

    explicit Widget(QWidget* parent) : QWidget(parent) {}

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(128, 128, 128));
        // A one-pixel outline is drawn one pixel beyond the rectangle's size, so the right and
        // bottom edges are drawn in to stay within the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // The border's colour depends on the focus, so gaining or losing it has to repaint the box.
    void focusInEvent(QFocusEvent* event) override { QWidget::focusInEvent(event); update(); }
    void focusOutEvent(QFocusEvent* event) override { QWidget::focusOutEvent(event); update(); }
};

namespace {

constexpr int kPictureBorder = 1;

// Answers for widgets carrying the property set in the PictureBox constructor; null leaves the
// rest to other factories.
QAccessibleInterface* pictureAccessible(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->property("ui_picture_box").toBool())
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

PictureBox::PictureBox(const ControlLayout& layout, QWidget* parent) : Control(layout), widget_(new Widget(parent)) {
    // The static makes the first picture box register the factory for the whole process, and later
    // ones skip it.
    static const bool factoryInstalled = (QAccessible::installFactory(pictureAccessible), true);
    (void)factoryInstalled;

    widget_->setObjectName(toQString(layout.name));
    widget_->setProperty("ui_picture_box", true);
    widget_->setGeometry(twipsToRect(layout.left, layout.top, layout.width, layout.height));
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->setAccessibleName(toQString(layout.accessibleName));

    widget_->inside = new QWidget(widget_);
    widget_->inside->setObjectName(toQString(layout.name) + QStringLiteral("_inside"));
    // Inset by the border's width, so that the inside never paints over the border.
    widget_->inside->setGeometry(widget_->rect().adjusted(kPictureBorder, kPictureBorder, -kPictureBorder, -kPictureBorder));
    widget_->inside->setAutoFillBackground(true);
    QPalette palette = widget_->inside->palette();
    palette.setColor(QPalette::Window, toQColor(layout.background.value_or(Rgb{255, 255, 255})));
    widget_->inside->setPalette(palette);
    widget_->inside->setFocusPolicy(Qt::NoFocus);

    // As a child of the inside, the layer is clipped by it and measures line positions from its
    // top left corner, not from the outer border.
    widget_->lines = new LineLayer(widget_->inside);
    widget_->lines->setObjectName(toQString(layout.name) + QStringLiteral("_lines"));
    widget_->lines->setGeometry(widget_->inside->rect());
    showVisibility();
}

PictureBox::~PictureBox() = default;

QWidget* PictureBox::widget() const { return widget_; }

QWidget* PictureBox::inside() const { return widget_->inside; }

void PictureBox::setDescription(std::string_view description) {
    widget_->setAccessibleDescription(toQString(description));
}

void PictureBox::addLine(const Line& line) {
    widget_->lines->lines.push_back(&line);
    // A new child widget is stacked on top of its siblings, so raising the layer with each added
    // line puts it back above the labels created so far.
    widget_->lines->raise();
    widget_->lines->update();
}

void PictureBox::lineChanged() { widget_->lines->update(); }

void PictureBox::showVisibility() { widget_->setVisible(visible()); }

}  // namespace ui
