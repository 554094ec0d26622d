#include "ui/controls.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>

#include "ui/pixels.h"

namespace ui {

namespace {

// The classic bevel: an outer and an inner ring, each `thickness` pixels wide,
// lit from the top left; at a thickness of 1 it is qDrawWinButton's, pixel for
// pixel. Each pixel ring leaves its top-right and bottom-left corners to the
// shadow, so a thicker ring still meets the other side on a diagonal.
void drawBevel(QPainter& painter, const QRect& rect, int thickness, bool sunken, const QPalette& palette,
               const QBrush& face) {
    const QColor light = palette.color(QPalette::Light), shadow = palette.color(QPalette::Shadow);
    const QColor button = palette.color(QPalette::Button), dark = palette.color(QPalette::Dark);
    for (int k = 0; k < 2 * thickness; ++k) {
        const bool outer = k < thickness;
        const QColor topLeft = sunken ? (outer ? shadow : dark) : (outer ? light : button);
        const QColor bottomRight = sunken ? (outer ? light : button) : (outer ? shadow : dark);
        const QRect ring = rect.adjusted(k, k, -k, -k);
        painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), bottomRight);
        painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), bottomRight);
        painter.fillRect(QRect(ring.left(), ring.top(), ring.width() - 1, 1), topLeft);
        painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height() - 1), topLeft);
    }
    const int inset = 2 * thickness;
    painter.fillRect(rect.adjusted(inset, inset, -inset, -inset), face);
}

}  // namespace

// A button in the graphical style: its whole face in its own colour, with the
// classic raised bevel that sinks while it is held down.
struct CommandButton::Widget : QPushButton {
    QColor face;
    double zoom = 1.0;

    Widget(QWidget* parent, QColor faceColour) : QPushButton(parent), face(faceColour) {}

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPalette bevel = palette();
        bevel.setColor(QPalette::Light, QColor(255, 255, 255));
        bevel.setColor(QPalette::Dark, QColor(128, 128, 128));
        bevel.setColor(QPalette::Shadow, QColor(0, 0, 0));
        const bool sunken = isDown();
        const int thickness = zoomedWidth(1, zoom);
        drawBevel(painter, rect(), thickness, sunken, bevel, QBrush(face));

        QRect textArea = rect().adjusted(2 * thickness, 2 * thickness, -2 * thickness, -2 * thickness);
        if (sunken) textArea.translate(thickness, thickness);
        painter.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(128, 128, 128));
        painter.setFont(font());
        painter.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());

        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            const int inset = 4 * thickness;
            focus.rect = rect().adjusted(inset, inset, -inset, -inset);
            focus.backgroundColor = face;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
};

CommandButton::CommandButton(const ControlLayout& layout, QWidget* parent)
    : Control(layout),
      widget_(new Widget(parent, toQColor(layout.background.value_or(Rgb{240, 240, 240})))),
      left_(layout.left),
      top_(layout.top),
      width_(layout.width),
      height_(layout.height),
      font_(layout.font) {
    widget_->setObjectName(toQString(layout.name));
    widget_->setText(toQString(layout.caption));
    widget_->setFont(toQFont(layout.font));
    widget_->setGeometry(twipsToRect(layout.left, layout.top, layout.width, layout.height));
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->setAutoDefault(false);
    QObject::connect(widget_, &QPushButton::clicked, widget_, [this] {
        if (click_) click_();
    });
    showVisibility();
}

CommandButton::~CommandButton() = default;

QWidget* CommandButton::widget() const {
    return widget_;
}

void CommandButton::onClick(std::function<void()> handler) {
    click_ = std::move(handler);
}

void CommandButton::press() {
    if (widget_->isVisible() && widget_->isEnabled()) widget_->click();
}

void CommandButton::showVisibility() {
    widget_->setVisible(visible());
}

void CommandButton::showZoom() {
    widget_->zoom = zoom();
    widget_->setFont(toQFont(font_, zoom()));
    widget_->setGeometry(twipsToRect(left_, top_, width_, height_, zoom()));
    widget_->update();
}

}  // namespace ui
