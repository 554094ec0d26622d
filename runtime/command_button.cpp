#include "runtime/controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <optional>

#include "runtime/contrast.h"
#include "runtime/pixels.h"

namespace runtime {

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

std::optional<QColor> faceOf(const ControlLayout& layout) {
    if (layout.background) return toQColor(*layout.background);
    return std::nullopt;
}

}  // namespace

// A button in the graphical style: its whole face in its own colour, with the
// classic raised bevel that sinks while it is held down. A face the layout does
// not give is the palette's button colour.
struct CommandButton::Widget : QPushButton {
    std::optional<QColor> fixedFace;
    double zoom = 1.0;

    Widget(QWidget* parent, std::optional<QColor> face) : QPushButton(parent), fixedFace(face) {}

    QColor face() const { return fixedFace.value_or(palette().color(QPalette::Button)); }
    // Text on a fixed face keeps one colour that reads on it under any palette.
    QColor ink() const { return fixedFace ? readableOn(*fixedFace) : palette().color(QPalette::ButtonText); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPalette bevel = palette();
        bevel.setColor(QPalette::Light, QColor(255, 255, 255));
        bevel.setColor(QPalette::Dark, QColor(128, 128, 128));
        bevel.setColor(QPalette::Shadow, QColor(0, 0, 0));
        const bool sunken = isDown();
        const int thickness = zoomedWidth(1, zoom);
        drawBevel(painter, rect(), thickness, sunken, bevel, QBrush(face()));

        QRect textArea = rect().adjusted(2 * thickness, 2 * thickness, -2 * thickness, -2 * thickness);
        if (sunken) textArea.translate(thickness, thickness);
        const QColor textColour = ink();
        painter.setPen(isEnabled() ? textColour : QColor(128, 128, 128));
        painter.setFont(font());
        painter.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());

        // The mark lies on the face just inside the bevel, in the colour of the
        // text, which stands out on the face by construction.
        const int bevelWidth = 2 * thickness;
        if (hasFocus())
            drawRing(painter, rect().adjusted(bevelWidth, bevelWidth, -bevelWidth, -bevelWidth), bevelWidth,
                     textColour);
    }

    // Enter clicks a focused button as Space does. Qt leaves Enter to the
    // default button of a dialog, which a window of this run time never has.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            QPushButton::keyPressEvent(event);
            return;
        }
        if (!event->isAutoRepeat()) click();
        event->accept();
    }
};

CommandButton::CommandButton(const ControlLayout& layout, QWidget* parent)
    : BoxedControl(layout), widget_(new Widget(parent, faceOf(layout))) {
    widget_->setObjectName(toQString(layout.name));
    widget_->setText(toQString(layout.caption));
    widget_->setFont(fontAt(zoom()));
    widget_->setGeometry(boxAt(zoom()));
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->setAutoDefault(false);
    QObject::connect(widget_, &QPushButton::clicked, widget_, [this] {
        if (click_) click_();
    });
    showVisibility();
}

QWidget* CommandButton::widget() const {
    return widget_;
}

void CommandButton::onClick(std::function<void()> handler) {
    click_ = std::move(handler);
}

void CommandButton::press() {
    if (widget_->isVisible() && widget_->isEnabled()) widget_->click();
}

void CommandButton::showZoom() {
    widget_->zoom = zoom();
    widget_->setFont(fontAt(zoom()));
    widget_->setGeometry(boxAt(zoom()));
    widget_->update();
}

}  // namespace runtime
