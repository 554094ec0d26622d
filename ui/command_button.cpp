#include "ui/controls.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>

#include "ui/pixels.h"

namespace ui {

// A button in the graphical style: its whole face in its own colour, with the
// classic raised bevel that sinks while it is held down.
struct CommandButton::Widget : QPushButton {
    QColor face;

    Widget(QWidget* parent, QColor faceColour) : QPushButton(parent), face(faceColour) {}

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPalette bevel = palette();
        bevel.setColor(QPalette::Light, QColor(255, 255, 255));
        bevel.setColor(QPalette::Midlight, face.lighter(110));
        bevel.setColor(QPalette::Dark, QColor(128, 128, 128));
        bevel.setColor(QPalette::Shadow, QColor(0, 0, 0));
        const bool sunken = isDown();
        const QBrush faceBrush(face);
        qDrawWinButton(&painter, rect(), bevel, sunken, &faceBrush);

        QRect textArea = rect().adjusted(2, 2, -2, -2);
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

}  // namespace ui
