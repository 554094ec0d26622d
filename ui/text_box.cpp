#include "ui/controls.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextDocument>

#include <limits>
#include <optional>

#include "ui/contrast.h"
#include "ui/pixels.h"

namespace ui {

namespace {

// The mark of a box with a note: a frame in a colour that no other control of
// the window uses, drawn over the box's own border.
const QColor kNoteMarkColour(255, 128, 0);
constexpr int kNoteMarkWidth = 2;

}  // namespace

// A text box lays out its text as soon as it has a font, so a hidden one gets
// its font only once it is shown: the start-up then resolves no font for it.
struct TextBox::Widget : QLineEdit {
    Widget(QWidget* parent, QFont font) : QLineEdit(parent), pendingFont(std::move(font)) {}
    std::optional<QFont> pendingFont;
    bool marked = false;
    double zoom = 1.0;

    // The box's own focus frame is one pixel near the colour of its plain
    // frame; a ring just inside that frame, on the box's background, marks the
    // focus on any palette, beside the mark of a note over the frame.
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        if (!marked && !hasFocus()) return;
        QPainter painter(this);
        const int w = zoomedWidth(kNoteMarkWidth, zoom);
        if (marked) drawRing(painter, rect(), w, kNoteMarkColour);
        if (hasFocus()) {
            const QColor colour =
                focusColour(palette().color(QPalette::Highlight), {palette().color(QPalette::Base)});
            drawRing(painter, rect().adjusted(w, w, -w, -w), zoomedWidth(2, zoom), colour);
        }
    }

    void showEvent(QShowEvent* event) override {
        if (pendingFont) {
            setFont(*pendingFont);
            pendingFont.reset();
        }
        QLineEdit::showEvent(event);
    }

    // Ctrl+C copies the selected text; with nothing selected it is the
    // window's, which copies the picture.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && !hasSelectedText() &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            event->ignore();
            return false;
        }
        return QLineEdit::event(event);
    }
};

TextBox::TextBox(const ControlLayout& layout, QWidget* parent)
    : Control(layout),
      widget_(new Widget(parent, toQFont(layout.font))),
      left_(layout.left),
      top_(layout.top),
      width_(layout.width),
      height_(layout.height),
      font_(layout.font) {
    widget_->setObjectName(toQString(layout.name));
    widget_->setGeometry(twipsToRect(layout.left, layout.top, layout.width, layout.height));
    widget_->setAccessibleName(toQString(layout.accessibleName));
    // Qt would cut a text at 32,767 characters without a word, and the number
    // left would be another one. textToNumber reads a text of any length, so
    // the box holds as much as a QLineEdit can.
    widget_->setMaxLength(std::numeric_limits<int>::max());
    widget_->setText(toQString(layout.caption));
    QObject::connect(widget_, &QLineEdit::textChanged, widget_, [this] {
        if (widget_->marked) setNote({});
        if (change_) change_();
    });
    QObject::connect(widget_, &QLineEdit::returnPressed, widget_, [this] {
        if (enter_) enter_();
    });
    showVisibility();
}

TextBox::~TextBox() = default;

QWidget* TextBox::widget() const {
    return widget_;
}

std::string TextBox::text() const {
    return widget_->text().toStdString();
}

void TextBox::setText(std::string_view text) {
    widget_->setText(toQString(text));
}

void TextBox::onChange(std::function<void()> handler) {
    change_ = std::move(handler);
}

void TextBox::onEnter(std::function<void()> handler) {
    enter_ = std::move(handler);
}

void TextBox::setNote(std::string_view note) {
    const QString text = toQString(note);
    widget_->marked = !text.isEmpty();
    // Qt shows a tooltip that looks like HTML as HTML; the note is plain
    // text, and its tooltip shows it as the screen reader gets it.
    widget_->setToolTip(Qt::mightBeRichText(text)
                            ? "<span style=\"white-space:pre\">" + text.toHtmlEscaped() + "</span>"
                            : text);
    widget_->setAccessibleDescription(text);
    widget_->update();
}

void TextBox::showVisibility() {
    widget_->setVisible(visible());
}

void TextBox::showZoom() {
    widget_->zoom = zoom();
    QFont font = toQFont(font_, zoom());
    if (widget_->pendingFont)
        widget_->pendingFont = std::move(font);
    else
        widget_->setFont(font);
    widget_->setGeometry(twipsToRect(left_, top_, width_, height_, zoom()));
}

}  // namespace ui
