#include "runtime/controls.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "runtime/contrast.h"
#include "runtime/form.h"
#include "runtime/pixels.h"

namespace runtime {

namespace {

// The mark of a box with a note: a frame in a colour that no other control of
// the window uses, drawn just inside the box's border.
const QColor kNoteMarkColour(255, 128, 0);
constexpr int kNoteMarkWidth = 2;

// Qt lays out a box's whole text at every change and measures it again at
// every paint, so a text of millions of characters would hold the window for
// seconds; a million is read whole, far beyond any number a pupil means, and
// a longer one is refused.
constexpr qsizetype kLongestText = 1000000;

// Characters, not UTF-16 code units: a character outside the Basic
// Multilingual Plane counts once.
qsizetype characters(QStringView text) {
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

// Every way a text comes into the box, typed, pasted, dropped or put in by an
// input method, ends here: a text too long is refused and the box keeps the
// one it had.
class LengthLimit final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int&) const override {
        return characters(text) <= kLongestText ? Acceptable : Invalid;
    }
};

// The script of a number or of the words pasted after it needs no shaping,
// and Qt's shaping of it is most of the time a long text takes.
QFont boxFont(QFont font) {
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

}  // namespace

// A text box lays out its text as soon as it has a font, so a hidden one gets
// its font only once it is shown: the start-up then resolves no font for it.
struct TextBox::Widget : QLineEdit {
    Widget(QWidget* parent, QFont font) : QLineEdit(parent), pendingFont(std::move(font)) {}
    std::optional<QFont> pendingFont;
    bool marked = false;
    double zoom = 1.0;

    // The style's frame of the box is one pixel that hardly shows on a dark
    // window, and its focus frame is near the colour of its plain frame. So
    // the box draws its own border, standing out against the window; a note's
    // mark lies just inside it, and a ring inside both, on the box's
    // background, marks the focus on any palette.
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        const int border = zoomedWidth(1, zoom), mark = zoomedWidth(kNoteMarkWidth, zoom);
        drawRing(painter, rect(), border, entryBorderColour(palette().color(QPalette::Window)));
        if (marked)
            drawRing(painter, rect().adjusted(border, border, -border, -border), mark, kNoteMarkColour);
        if (hasFocus()) {
            const int inset = marked ? border + mark : mark;
            const QColor colour =
                focusColour(palette().color(QPalette::Highlight), {palette().color(QPalette::Base)});
            drawRing(painter, rect().adjusted(inset, inset, -inset, -inset), zoomedWidth(2, zoom), colour);
        }
    }

    // A hidden box takes no input, so its limit comes as it first shows: made
    // with the window, it would cost the start-up 64 KiB more of Qt's pages.
    void showEvent(QShowEvent* event) override {
        if (pendingFont) {
            setFont(*pendingFont);
            pendingFont.reset();
        }
        if (!validator()) setValidator(new LengthLimit(this));
        QLineEdit::showEvent(event);
    }

    // A box a few characters wide shows the end of a text just typed, and a
    // pupil who has left it would read «2/3» for «-2/3». Once the focus has
    // gone elsewhere in the window, the box shows where its number starts. A
    // menu over it, or another window, takes the focus only for a while.
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
            setCursorPosition(0);
    }

    // A paste too long is refused before Qt inserts it: Qt would first record
    // every character of it for its undo, which takes seconds and gigabytes.
    bool refusedAsTooLong(const QString& pasted) {
        if (characters(text()) - characters(selectedText()) + characters(pasted) <= kLongestText)
            return false;
        emit inputRejected();
        return true;
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Paste) && !isReadOnly() &&
            refusedAsTooLong(QGuiApplication::clipboard()->text())) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    // The box's own menu, as Qt makes it, but for a paste too long. Its item
    // is known by Qt's own words for it, in the language Qt speaks.
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = createStandardContextMenu();
        menu->setFont(popupFont(this));
        const QString pasteWords = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* item : menu->actions()) {
            if (!item->text().startsWith(pasteWords)) continue;
            QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
            QObject::connect(item, &QAction::triggered, this, [this] {
                if (!refusedAsTooLong(QGuiApplication::clipboard()->text())) paste();
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    // Ctrl+C copies the selected text; with nothing selected it is the
    // window's, which copies the picture. Under X11 Ctrl+K would delete to
    // the end of the text, a binding few know: the window's shortcut, which
    // its menu shows, comes first, and the box still has the key when the
    // window has no use for it.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((!hasSelectedText() && key->matches(QKeySequence::Copy)) ||
                key->matches(QKeySequence::DeleteEndOfLine)) {
                event->ignore();
                return false;
            }
        }
        return QLineEdit::event(event);
    }
};

TextBox::TextBox(const ControlLayout& layout, QWidget* parent)
    : BoxedControl(layout), widget_(new Widget(parent, boxFont(fontAt(zoom())))) {
    widget_->setObjectName(toQString(layout.name));
    widget_->setGeometry(boxAt(zoom()));
    widget_->setAccessibleName(toQString(layout.accessibleName));
    // Qt would cut a text at 32,767 characters without a word, and the number
    // left would be another one; the box refuses a text too long instead.
    widget_->setMaxLength(std::numeric_limits<int>::max());
    widget_->setText(toQString(layout.caption));
    QObject::connect(widget_, &QLineEdit::textChanged, widget_, [this] {
        if (widget_->marked) setNote({});
        if (change_) change_();
    });
    QObject::connect(widget_, &QLineEdit::inputRejected, widget_,
                     [this] { setNote(program().textTooLongNote); });
    QObject::connect(widget_, &QLineEdit::returnPressed, widget_, [this] {
        if (enter_) enter_();
    });
    showVisibility();
}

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

// The handler is raised once the box has taken its new note, tooltip and
// description too, so that what it reads of the box is the new note.
void TextBox::onNoteChange(std::function<void()> handler) {
    noteChange_ = std::move(handler);
}

// A box is painted anew only when its note changes: a paint measures all of a
// long text.
void TextBox::setNote(std::string_view note) {
    if (note == note_) return;
    note_ = note;
    const QString text = toQString(note);
    widget_->marked = !text.isEmpty();
    // Qt shows a tooltip that looks like HTML as HTML; the note is plain
    // text, and its tooltip shows it as the screen reader gets it.
    widget_->setToolTip(Qt::mightBeRichText(text)
                            ? "<span style=\"white-space:pre\">" + text.toHtmlEscaped() + "</span>"
                            : text);
    widget_->setAccessibleDescription(text);
    widget_->update();
    if (noteChange_) noteChange_();
}

void TextBox::showZoom() {
    widget_->zoom = zoom();
    QFont font = boxFont(fontAt(zoom()));
    if (widget_->pendingFont)
        widget_->pendingFont = std::move(font);
    else
        widget_->setFont(font);
    widget_->setGeometry(boxAt(zoom()));
}

}  // namespace runtime
