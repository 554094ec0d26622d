/*
 * Draws straight lines on a bordered box that can take the focus. A line has no widget of its own:
 * it registers its address with its box when built, and a transparent layer across the box's
 * inside paints the registered lines. Setters only store a value and ask that layer to repaint, so
 * position and visibility are read afresh at paint time. The layer keeps bare pointers, so a
 * registered line must stay alive and in place while its box can still paint.
 */
#include "ui/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

#include <vector>

#include "ui/segment_clip.h"

#include "ui/pixels.h"

namespace ui {

// A line width of zero or less becomes 1.
Line::Line(const ControlLayout& layout, PictureBox& container)
    : Control(layout),
      container_(container),
      x1_(layout.x1),
      y1_(layout.y1),
      x2_(layout.x2),
      y2_(layout.y2),
      width_(std::max(1, layout.lineWidth)),
      colour_(layout.foreground.value_or(Rgb{0, 0, 0})) {
    container_.addLine(*this);
}

// The update only schedules a paint, so setting all four coordinates in a row normally costs one
// repaint.
void Line::setX1(float value) {
    x1_ = value;
    container_.lineChanged();
}
void Line::setY1(float value) {
    y1_ = value;
    container_.lineChanged();
}
void Line::setX2(float value) {
    x2_ = value;
    container_.lineChanged();
}
void Line::setY2(float value) {
    y2_ = value;
    container_.lineChanged();
}

// There is no widget to hide; the layer skips lines that are not visible when it next paints.
void Line::showVisibility() {
    container_.lineChanged();
}

namespace {

// Paints the lines of a picture box above its labels, anti-aliased at their
// exact fractional positions.
class LineLayer final : public QWidget {
public:
    explicit LineLayer(QWidget* parent) : QWidget(parent) {
        // The layer covers the whole inside, so without this it would take the clicks meant for
        // the controls beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    // Not owned. Painted in order of registration, so a later line covers an earlier one.
    std::vector<const Line*> lines;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Line* line : lines) {
            if (!line->visible()) continue;
            const int width = line->width();
            // An odd width centred on a pixel's middle covers whole pixels, and so
            // does an even one centred on its edge; a position names its pixel.
            const double offset = (width % 2) ? 0.5 : 0.0;
            // At 150 twips a width of 1 gives 10.5 and covers pixel 10; a width of 2 gives 10.0
            // and covers pixels 9 and 10.
            double x1 = twipsToPixelsF(line->x1()) + offset, y1 = twipsToPixelsF(line->y1()) + offset;
            double x2 = twipsToPixelsF(line->x2()) + offset, y2 = twipsToPixelsF(line->y2()) + offset;
            const double margin = width + 1;
            // The margin exceeds the pen's width, so an end cut at this box lies out of sight: a
            // width of 3 leaves 4 pixels on each side.
            const ClipBox reach{-margin, -margin, this->width() + margin, this->height() + margin};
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
    QWidget* inside = nullptr;
    LineLayer* lines = nullptr;

    explicit Widget(QWidget* parent) : QWidget(parent) {}

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(128, 128, 128));
        // A one-pixel outline reaches one pixel beyond its rectangle's size, so a box 100 wide
        // draws 99 to keep its right edge in view.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }
};

namespace {

constexpr int kPictureBorder = 1;

// Qt offers objects of other kinds here too; null passes them on to its other factories.
QAccessibleInterface* pictureAccessible(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->property("ui_picture_box").toBool())
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

PictureBox::PictureBox(const ControlLayout& layout, QWidget* parent)
    : Control(layout), widget_(new Widget(parent)) {
    // Static, so the factory is installed once for all boxes; the comma supplies a value, as
    // installFactory returns none.
    static const bool factoryInstalled = (QAccessible::installFactory(pictureAccessible), true);
    (void)factoryInstalled;

    widget_->setObjectName(toQString(layout.name));
    // Set before the accessible name, since naming the widget can already make Qt ask the factory
    // about it.
    widget_->setProperty("ui_picture_box", true);
    widget_->setGeometry(twipsToRect(layout.left, layout.top, layout.width, layout.height));
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->setAccessibleName(toQString(layout.accessibleName));

    widget_->inside = new QWidget(widget_);
    widget_->inside->setObjectName(toQString(layout.name) + QStringLiteral("_inside"));
    // A box of 100 by 80 pixels gets an inside of 98 by 78 at (1, 1).
    widget_->inside->setGeometry(
        widget_->rect().adjusted(kPictureBorder, kPictureBorder, -kPictureBorder, -kPictureBorder));
    // Without this a plain child widget leaves its palette's background unpainted.
    widget_->inside->setAutoFillBackground(true);
    QPalette palette = widget_->inside->palette();
    palette.setColor(QPalette::Window, toQColor(layout.background.value_or(Rgb{255, 255, 255})));
    widget_->inside->setPalette(palette);
    widget_->inside->setFocusPolicy(Qt::NoFocus);

    widget_->lines = new LineLayer(widget_->inside);
    widget_->lines->setObjectName(toQString(layout.name) + QStringLiteral("_lines"));
    widget_->lines->setGeometry(widget_->inside->rect());
    // Comes last: children made before the box is shown appear with it, later ones must be shown
    // themselves.
    showVisibility();
}

PictureBox::~PictureBox() = default;

QWidget* PictureBox::widget() const {
    return widget_;
}

QWidget* PictureBox::inside() const {
    return widget_->inside;
}

void PictureBox::setDescription(std::string_view description) {
    widget_->setAccessibleDescription(toQString(description));
}

void PictureBox::addLine(const Line& line) {
    widget_->lines->lines.push_back(&line);
    // Children added to the inside since the last line are stacked above the layer; this brings it
    // back on top.
    widget_->lines->raise();
    widget_->lines->update();
}

void PictureBox::lineChanged() {
    widget_->lines->update();
}

void PictureBox::showVisibility() {
    widget_->setVisible(visible());
}

}  // namespace ui
