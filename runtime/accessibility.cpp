#include "runtime/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace runtime {
namespace {

const char* const kGraphicProperty = "runtime_accessible_graphic";
const char* const kAnnouncerProperty = "runtime_accessible_announcer";
const char* const kFrameContentProperty = "runtime_accessible_frame_content";

// Held by the window itself, so that it goes with the window. It watches its
// controls: a screen reader is told the frame's children anew whenever one of
// them shows or hides.
class FrameChildren final : public QObject {
public:
    explicit FrameChildren(QWidget* window) : QObject(window), window_(window) {}

    void set(const std::vector<QWidget*>& children) {
        for (QWidget* child : children) watch(child);
        changed();
    }

    void add(QWidget* child) {
        watch(child);
        changed();
    }

    // While the window goes, its controls go first and it may still be asked.
    std::vector<QWidget*> shown() const {
        std::vector<QWidget*> all;
        for (const QPointer<QWidget>& child : widgets_)
            if (child && !child->isHidden()) all.push_back(child);
        return all;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) changed();
        return false;
    }

private:
    void watch(QWidget* child) {
        widgets_.emplace_back(child);
        child->installEventFilter(this);
    }

    void changed() {
        if (!QAccessible::isActive()) return;
        QAccessibleEvent reorder(window_, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }

    QWidget* window_;
    std::vector<QPointer<QWidget>> widgets_;
};

// Found by its C++ type: the class has no meta-object of its own for
// findChild to tell it by, which Qt 6.8 refuses and Qt 6.4 took for QObject's.
FrameChildren* frameChildrenOf(const QWidget* window) {
    for (QObject* child : window->children())
        if (auto* list = dynamic_cast<FrameChildren*>(child)) return list;
    return nullptr;
}

// Straight under the window, past any container between them.
QAccessibleInterface* windowOf(const QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget->window());
}

// Qt 6.4 tells a screen reader where things are in device-independent
// pixels, which on a scaled screen are not the screen's own; a magnifier or a
// screen reader's mouse review would follow the wrong place.
QRect onScreen(const QWidget* widget, const QRect& logical) {
    const qreal ratio = widget->devicePixelRatioF();
    const QScreen* screen = widget->screen();
    if (logical.isNull() || ratio == 1.0 || !screen) return logical;
    const QPointF origin = screen->geometry().topLeft();
    const QPointF topLeft = origin + (QPointF(logical.topLeft()) - origin) * ratio;
    return QRectF(topLeft, QSizeF(logical.size()) * ratio).toRect();
}

// The screen's own pixels back to the widget's.
QPoint fromScreen(const QWidget* widget, const QPoint& point) {
    const qreal ratio = widget->devicePixelRatioF();
    const QScreen* screen = widget->screen();
    if (ratio == 1.0 || !screen) return widget->mapFromGlobal(point);
    const QPointF origin = screen->geometry().topLeft();
    return widget->mapFromGlobal((origin + (QPointF(point) - origin) / ratio).toPoint());
}

class FrameAccessible final : public QAccessibleWidget {
public:
    FrameAccessible(QWidget* window, const FrameChildren* list)
        : QAccessibleWidget(window, QAccessible::Window), list_(list) {}

    QRect rect() const override { return onScreen(widget(), QAccessibleWidget::rect()); }

    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> all = children();
        if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(all[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        const std::vector<QWidget*> all = children();
        const auto found = std::find(all.begin(), all.end(), child->object());
        return found == all.end() ? -1 : static_cast<int>(found - all.begin());
    }

private:
    std::vector<QWidget*> children() const { return list_ ? list_->shown() : std::vector<QWidget*>{}; }

    QPointer<const FrameChildren> list_;
};

// A control of the frame stands straight under it, at its place in the
// frame's children, past the containers that scroll it; Qt's own view of a
// button, a box or a label would name the nearest container as its parent.
class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessibleInterface* parent() const override { return windowOf(widget()); }
    QRect rect() const override { return onScreen(widget(), QAccessibleWidget::rect()); }
};

class ButtonAccessible final : public ControlAccessible {
public:
    explicit ButtonAccessible(QAbstractButton* button) : ControlAccessible(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return button()->text();
        return ControlAccessible::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = ControlAccessible::state();
        state.pressed = button()->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(button()))
            state.defaultButton = push->isDefault();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + ControlAccessible::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            button()->click();
        else
            ControlAccessible::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

class LabelAccessible final : public ControlAccessible {
public:
    explicit LabelAccessible(QLabel* label) : ControlAccessible(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return ControlAccessible::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = ControlAccessible::state();
        state.readOnly = true;
        return state;
    }
};

// The text of an entry box, read and edited through the box's own functions,
// so that it behaves for a screen reader as the box does for the keyboard.
class LineEditAccessible final : public ControlAccessible,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* box) : ControlAccessible(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return ControlAccessible::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return box()->text();
        return ControlAccessible::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = ControlAccessible::state();
        state.editable = !box()->isReadOnly();
        state.readOnly = box()->isReadOnly();
        state.selectable = true;
        state.selected = box()->hasSelectedText();
        return state;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !box()->hasSelectedText()) return;
        *start = box()->selectionStart();
        *end = *start + int(box()->selectedText().size());
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int start, int end) override { box()->setSelection(start, end - start); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int start, int end) const override { return box()->text().mid(start, end - start); }
    int characterCount() const override { return int(box()->text().size()); }

    // From the caret, which the box places, by the advances of the glyphs
    // between it and the character.
    QRect characterRect(int offset) const override {
        const QString text = box()->text();
        if (offset < 0 || offset >= text.size()) return {};
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(box()->font());
        const int caretAt = box()->cursorPosition();
        const int x = offset >= caretAt
                          ? caret.x() + metrics.horizontalAdvance(text.mid(caretAt, offset - caretAt))
                          : caret.x() - metrics.horizontalAdvance(text.mid(offset, caretAt - offset));
        const QRect local(x, caret.y(), metrics.horizontalAdvance(text.at(offset)), caret.height());
        return onScreen(box(), local.translated(box()->mapToGlobal(QPoint(0, 0))));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(fromScreen(box(), point));
    }
    void scrollToSubstring(int start, int) override { box()->setCursorPosition(start); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        box()->setText(box()->text().replace(start, end - start, text));
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
};

// One item whatever widgets it holds: the picture, which its description
// tells, and the announcer, a notification that a screen reader speaks as it
// shows, wherever the focus is.
class ItemAccessible final : public ControlAccessible {
public:
    ItemAccessible(QWidget* widget, QAccessible::Role role) : ControlAccessible(widget, role) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (const FrameChildren* list = frameChildrenOf(widget)) return new FrameAccessible(widget, list);
    if (widget->property(kGraphicProperty).toBool()) return new ItemAccessible(widget, QAccessible::Graphic);
    if (widget->property(kAnnouncerProperty).toBool())
        return new ItemAccessible(widget, QAccessible::Notification);
    // A widget is asked for as soon as it is made, before the frame lists it.
    const QWidget* container = widget->parentWidget();
    if (!container || !container->property(kFrameContentProperty).toBool()) return nullptr;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return new ButtonAccessible(button);
    if (auto* box = qobject_cast<QLineEdit*>(widget)) return new LineEditAccessible(box);
    if (auto* label = qobject_cast<QLabel*>(widget)) return new LabelAccessible(label);
    return nullptr;
}

void installFactory() {
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    (void)installed;
}

}  // namespace

void exposeAsFrame(QWidget* window, QWidget* content) {
    installFactory();
    if (!frameChildrenOf(window)) new FrameChildren(window);
    content->setProperty(kFrameContentProperty, true);
}

void setFrameChildren(QWidget* window, const std::vector<QWidget*>& children) {
    if (FrameChildren* list = frameChildrenOf(window)) list->set(children);
}

void closeFrame(QWidget* window) {
    delete frameChildrenOf(window);
}

void exposeAsGraphic(QWidget* widget) {
    installFactory();
    widget->setProperty(kGraphicProperty, true);
}

// The announcer is a child of the window that covers nothing: it shows, with
// the text as its name, for every announcement, and stays among the frame's
// children, last, so that the text can be found again.
void announce(QWidget* window, const QString& text) {
    FrameChildren* list = frameChildrenOf(window);
    if (!list || !QAccessible::isActive()) return;
    auto* announcer = window->findChild<QWidget*>(QStringLiteral("announcer"), Qt::FindDirectChildrenOnly);
    if (!announcer) {
        announcer = new QWidget(window);
        announcer->setObjectName(QStringLiteral("announcer"));
        announcer->setProperty(kAnnouncerProperty, true);
        announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
        announcer->setFocusPolicy(Qt::NoFocus);
        announcer->setGeometry(0, 0, 0, 0);
        announcer->hide();
        list->add(announcer);
    }
    announcer->hide();
    announcer->setAccessibleName(text);
    announcer->show();
}

}  // namespace runtime
