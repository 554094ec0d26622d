#include "ui/controls.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

#include "ui/contrast.h"
#include "ui/pixels.h"

namespace ui {

struct Label::Widget : QLabel {
    Widget(QWidget* parent, Label& label) : QLabel(parent), owner(label) {}
    Label& owner;

    // Captions are measured only once they can be seen: a hidden label costs
    // the start-up no font.
    void showEvent(QShowEvent* event) override {
        QLabel::showEvent(event);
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
      font_(layout.font),
      border_(layout.border),
      alignment_(layout.alignment) {
    widget_->setObjectName(toQString(layout.name));
    widget_->setFont(toQFont(layout.font));
    widget_->setAutoFillBackground(true);
    // What the layout leaves open follows the desktop's palette, text and
    // background together; text on a background the layout fixes stays fixed
    // too, so that it reads on that background under any palette.
    QPalette palette = widget_->palette();
    if (layout.background) palette.setColor(QPalette::Window, toQColor(*layout.background));
    if (layout.foreground)
        palette.setColor(QPalette::WindowText, toQColor(*layout.foreground));
    else if (layout.background)
        palette.setColor(QPalette::WindowText, readableOn(toQColor(*layout.background)));
    widget_->setPalette(palette);
    widget_->setWordWrap(true);
    widget_->setMargin(0);
    if (layout.border) {
        widget_->setFrameStyle(QFrame::Box | QFrame::Plain);
        widget_->setLineWidth(1);
        widget_->setIndent(2);
    } else {
        widget_->setIndent(0);
    }
    const Qt::Alignment horizontal = alignment_ == Align::Left    ? Qt::AlignLeft
                                     : alignment_ == Align::Right ? Qt::AlignRight
                                                                  : Qt::AlignHCenter;
    widget_->setAlignment(horizontal | Qt::AlignTop);
    widget_->setFocusPolicy(Qt::NoFocus);
    widget_->setText(toQString(caption_));
    place();
    showVisibility();
}

Label::~Label() = default;

QWidget* Label::widget() const {
    return widget_;
}

void Label::setCaption(std::string_view caption) {
    if (caption == caption_) return;
    caption_ = caption;
    widget_->setText(toQString(caption_));
    widestWord_ = -1;
    place();
}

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
    const double leftPixels = twipsToPixelsF(left_, zoom());
    const double widthPixels = twipsToPixelsF(width_, zoom());
    const int chrome = 2 * widget_->frameWidth() + std::max(0, widget_->indent());
    const int boxWidth = roundedSpan(leftPixels, widthPixels);
    if (widestWord_ < 0 && widget_->isVisible()) {
        const QFontMetrics metrics(widget_->font());
        widestWord_ = 0;
        // A word that fits even in its widest glyphs needs no shaping, wherever
        // the box's edges round to.
        const int roomyWord = (static_cast<int>(widthPixels) - chrome) / std::max(1, metrics.maxWidth());
        for (const QString& word : widget_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word.size() <= roomyWord) continue;
            widestWord_ =
                std::max({widestWord_, metrics.horizontalAdvance(word), metrics.boundingRect(word).width()});
        }
    }
    const int width = std::max(boxWidth, widestWord_ + chrome);

    const int left = roundPixels(leftPixels), right = left + boxWidth;
    int x = 0;
    switch (alignment_) {
        case Align::Left: x = left; break;
        case Align::Right: x = right - width; break;
        case Align::Center: x = roundPixels((left + right) / 2.0 - width / 2.0); break;
    }
    const double topPixels = twipsToPixelsF(top_, zoom());
    widget_->setGeometry(x, roundPixels(topPixels), width,
                         roundedSpan(topPixels, twipsToPixelsF(height_, zoom())));
}

void Label::showVisibility() {
    widget_->setVisible(visible());
}

void Label::showZoom() {
    widget_->setFont(toQFont(font_, zoom()));
    if (border_) {
        widget_->setLineWidth(zoomedWidth(1, zoom()));
        widget_->setIndent(zoomedWidth(2, zoom()));
    }
    widestWord_ = -1;
    place();
}

}  // namespace ui
