#include "runtime/form.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QNativeGestureEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <thread>

#include "runtime/accessibility.h"
#include "runtime/application_state.h"
#include "runtime/pixels.h"
#include "runtime/program.h"
#include "runtime/qt_compat.h"
#include "runtime/zoom_steps.h"

namespace runtime {
namespace {

bool takesFocus(Kind kind) {
    return kind == Kind::CommandButton || kind == Kind::TextBox || kind == Kind::PictureBox ||
           kind == Kind::Table;
}

// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

constexpr unsigned bit(Kind kind) {
    return 1u << static_cast<unsigned>(kind);
}
constexpr unsigned kBoxes = bit(Kind::CommandButton) | bit(Kind::TextBox) | bit(Kind::Label) |
                            bit(Kind::PictureBox) | bit(Kind::Table);

std::string_view kindName(Kind kind) {
    switch (kind) {
        case Kind::Unset: break;
        case Kind::CommandButton: return "a command button";
        case Kind::TextBox: return "a text box";
        case Kind::Label: return "a label";
        case Kind::PictureBox: return "a picture box";
        case Kind::Line: return "a line";
        case Kind::Table: return "a table";
    }
    return "a row without a kind";
}

// A row that leaves out its kind, or sets a property its kind has no use for,
// is a slip in the table that the window would hide.
void checkRow(const ControlLayout& row) {
    const std::string name(row.name);
    if (row.kind == Kind::Unset) throw std::logic_error("control " + name + " does not say what kind it is");
    const ControlLayout unset;
    const struct {
        std::string_view property;
        bool set;
        unsigned kinds;
    } uses[] = {
        {"left, top, width or height",
         row.left != unset.left || row.top != unset.top || row.width != unset.width ||
             row.height != unset.height,
         kBoxes},
        {"x1, y1, x2 or y2",
         row.x1 != unset.x1 || row.y1 != unset.y1 || row.x2 != unset.x2 || row.y2 != unset.y2,
         bit(Kind::Line)},
        {"caption", !row.caption.empty(), bit(Kind::CommandButton) | bit(Kind::TextBox) | bit(Kind::Label)},
        {"background", row.background.has_value(),
         bit(Kind::CommandButton) | bit(Kind::Label) | bit(Kind::PictureBox)},
        {"foreground", row.foreground.has_value(), bit(Kind::Label) | bit(Kind::Line)},
        {"font", row.font != unset.font,
         bit(Kind::CommandButton) | bit(Kind::TextBox) | bit(Kind::Label) | bit(Kind::Table)},
        {"alignment", row.alignment != unset.alignment, bit(Kind::Label)},
        {"border", row.border != unset.border, bit(Kind::Label)},
        {"lineWidth", row.lineWidth != unset.lineWidth, bit(Kind::Line)},
        {"isDefault", row.isDefault != unset.isDefault, bit(Kind::CommandButton)},
        {"accessibleName", !row.accessibleName.empty(),
         bit(Kind::TextBox) | bit(Kind::PictureBox) | bit(Kind::Table)},
        {"notesLabel", !row.notesLabel.empty(), bit(Kind::TextBox)},
        {"tabIndex", row.tabIndex != unset.tabIndex, kBoxes},
    };
    for (const auto& use : uses) {
        if (use.set && !(use.kinds & bit(row.kind)))
            throw std::logic_error("control " + name + " is " + std::string(kindName(row.kind)) +
                                   ", which has no " + std::string(use.property));
    }
}

// The room kept around a control that Tab scrolls into view, in twips.
constexpr double kFocusMarginTwips = 120;

// A stretch of the client area along one of its axes, in pixels.
struct Span {
    int from, to;
};

// Where a scroll bar stands once a view `room` long shows the first of the
// spans, each inside the one before, that fits: the first one scrolling as
// little as it can, any other with as much of the first one's start beside
// it as fits; where none fits, the start of the last.
int scrolledTo(int value, int room, std::initializer_list<Span> spans) {
    const Span widest = *spans.begin();
    for (const Span& span : spans) {
        if (span.to - span.from > room) continue;
        const int wanted = &span == spans.begin() ? value : widest.from;
        return std::clamp(wanted, span.to - room, span.from);
    }
    return std::prev(spans.end())->from;
}

// Tab brings the whole control it reaches into view with what goes with it:
// Qt's scroll area shows no more than the text cursor of a box.
class ControlsScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    std::function<void(QWidget* focused)> bringIntoView;

protected:
    bool focusNextPrevChild(bool next) override {
        if (!QScrollArea::focusNextPrevChild(next)) return false;
        if (QWidget* focused = focusWidget(); focused && bringIntoView) bringIntoView(focused);
        return true;
    }
};

}  // namespace

// Qt has one font for the tooltips of every window. So a window sets it to its
// own just before one of its tooltips shows, menus and dialogs over it
// included: Qt's own font until the window's zoom has first changed, and from
// then on the program's font at the zoom, at 100 % too, since Qt gives no way
// back to its own, slightly smaller one at the same size.
class WindowTipFont final : public QObject {
public:
    explicit WindowTipFont(QWidget* window) : QObject(window), window_(window) {
        // The first window takes Qt's own font before any window has set one.
        std::optional<QFont>& qtOwn = ofApplication<QtTipFont>().font;
        if (!qtOwn) qtOwn = QToolTip::font();
        QCoreApplication::instance()->installEventFilter(this);
    }

    void zoomChanged() { zoomed_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        while (widget && widget != window_) widget = widget->parentWidget();
        if (!widget) return false;
        const QFont font = zoomed_ ? popupFont(window_) : *ofApplication<QtTipFont>().font;
        if (QToolTip::font() != font) QToolTip::setFont(font);
        return false;
    }

private:
    struct QtTipFont {
        std::optional<QFont> font;
    };
    QWidget* window_;
    bool zoomed_ = false;
};

// The window's whole client area is a scroll area over the controls, so that
// whatever does not fit the window, restored, zoomed or on a small screen,
// can still be reached; Tab scrolls the control it reaches into view with its
// prompt and its notes, and a margin around them.
class FormWindow final : public QWidget {
public:
    FormWindow(Form& form, const FormLayout& layout) : client(new QWidget), form_(form) {
        // Before the title: Qt 6.8 makes the window's view for a screen
        // reader as its title is set, and keeps it.
        exposeAsFrame(this, client);
        const QString name = toQString(layout.name);
        setObjectName(name);
        setWindowTitle(toQString(layout.caption));
        restored_ = QSize(twipsToPixels(layout.clientWidth), twipsToPixels(layout.clientHeight));
        resize(restored_);

        scroll = new ControlsScrollArea(this);
        scroll->bringIntoView = [this](QWidget* focused) { bringIntoView(focused); };
        scroll->setObjectName(name + QStringLiteral("_scroll"));
        scroll->viewport()->setObjectName(name + QStringLiteral("_viewport"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        client->setObjectName(name + QStringLiteral("_client"));
        scroll->setWidget(client);
        tipFont = new WindowTipFont(this);
    }

    // The controls go with the window; a screen reader is not told of each as
    // it goes.
    ~FormWindow() override { closeFrame(this); }
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    ControlsScrollArea* scroll;
    QWidget* client;  // the controls' parent; positions count from its corner
    WindowTipFont* tipFont;
    // The labels that Tab brings into view with a control placed on the window.
    std::unordered_map<const QWidget*, std::vector<const QWidget*>> shownWith;
    const Form& form() const { return form_; }

    // A control placed right on the window tells the client area when it
    // shows, hides, moves or changes size.
    void watch(QWidget* control) { control->installEventFilter(this); }

    // Each step of the zoom shows itself for a second over the window's top
    // right corner, as a browser shows it; the mark is made on the first step.
    void showZoomMark(int percent) {
        if (!zoomMark_) {
            zoomMark_ = new QLabel(this);
            zoomMark_->setObjectName(objectName() + QStringLiteral("_zoom"));
            zoomMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
            zoomMark_->setAutoFillBackground(true);
            QPalette palette = zoomMark_->palette();
            palette.setColor(QPalette::Window, QColor(48, 48, 48));
            palette.setColor(QPalette::WindowText, Qt::white);
            zoomMark_->setPalette(palette);
            zoomMark_->setFocusPolicy(Qt::NoFocus);
            zoomMarkTimer_ = new QTimer(this);
            zoomMarkTimer_->setSingleShot(true);
            connect(zoomMarkTimer_, &QTimer::timeout, zoomMark_, &QWidget::hide);
        }
        QFont font = popupFont(this);
        font.setBold(true);
        zoomMark_->setFont(font);
        zoomMark_->setMargin(QFontMetrics(font).height() / 3);
        zoomMark_->setText(QStringLiteral("%1 %").arg(percent));
        zoomMark_->adjustSize();
        placeZoomMark();
        zoomMark_->raise();
        zoomMark_->show();
        zoomMarkTimer_->start(kZoomMarkMilliseconds);
    }

    // The client area reaches as far as the controls that can be seen.
    void fitClient() {
        QSize extent(0, 0);
        for (QObject* child : client->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control && !control->isHidden())
                extent = extent.expandedTo(
                    QSize(control->geometry().right() + 1, control->geometry().bottom() + 1));
        }
        client->resize(extent);
    }

    // A maximized window's first paint would fault its frame buffer in a page
    // at a time: about 1,300 pages, which cost 5 ms here. So before the window
    // first shows, its buffer is made at the size of the screen's free area,
    // which Qt keeps when the window takes its slightly smaller final size, and
    // a thread has the kernel provide the pages while the window manager maps
    // the window. The first paint covers the buffer as before.
    void prepareMaximizedBackingStore() {
        if (testAttribute(Qt::WA_WState_Created)) return;
        create();
        QBackingStore* store = backingStore();
        if (!store || !screen()) return;
        store->resize(screen()->availableGeometry().size());
        store->beginPaint(QRegion());
        const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
        store->endPaint();
        if (image && !image->isNull() && program().populatePages)
            backingStorePages_ =
                std::jthread(program().populatePages, image->constBits(), std::size_t(image->sizeInBytes()));
    }

    // Zoom by the wheel and by a pinch is taken from the platform window
    // before any control sees it, wherever the pointer is.
    void watchPlatformWindow() {
        QWindow* handle = windowHandle();
        if (!handle) return;
        firstExposeSeen_ = handle->isExposed();
        handle->installEventFilter(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        scroll->setGeometry(rect());
        if (zoomMark_) placeZoomMark();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != windowHandle()) {
            switch (event->type()) {
                case QEvent::ShowToParent:
                case QEvent::HideToParent:
                case QEvent::Move:
                case QEvent::Resize: fitClient(); break;
                default: break;
            }
            return false;
        }
        switch (event->type()) {
            case QEvent::Expose:
                if (!firstExposeSeen_ && windowHandle()->isExposed()) {
                    firstExposeSeen_ = true;
                    fillScreenIfNotMaximized();
                }
                return false;
            case QEvent::Wheel: return wheel(*static_cast<QWheelEvent*>(event));
            case QEvent::NativeGesture: return pinch(*static_cast<QNativeGestureEvent*>(event));
            default: return false;
        }
    }

private:
    static constexpr int kZoomMarkMilliseconds = 1000;

    // The control on the window that holds the focused widget, the labels
    // that go with it, and a margin around them, as far as the client area
    // reaches, are scrolled into view; where they do not fit, the control
    // with its margin, or the control alone.
    void bringIntoView(QWidget* focused) {
        QWidget* control = focused;
        while (control && control->parentWidget() != client) control = control->parentWidget();
        if (!control) return;
        const int margin = twipsToPixels(kFocusMarginTwips, form_.zoom() / 100.0);
        const auto withMargin = [this, margin](const QRect& rect) {
            return rect.adjusted(-margin, -margin, margin, margin) & client->rect();
        };
        const QRect own = control->geometry();
        QRect group = own;
        if (const auto found = shownWith.find(control); found != shownWith.end())
            for (const QWidget* label : found->second)
                if (!label->isHidden()) group |= label->geometry();
        const QRect spaced = withMargin(own);
        group = withMargin(group);
        const QSize room = scroll->viewport()->size();
        QScrollBar* across = scroll->horizontalScrollBar();
        QScrollBar* down = scroll->verticalScrollBar();
        across->setValue(scrolledTo(across->value(), room.width(),
                                    {{group.left(), group.right() + 1},
                                     {spaced.left(), spaced.right() + 1},
                                     {own.left(), own.right() + 1}}));
        down->setValue(scrolledTo(down->value(), room.height(),
                                  {{group.top(), group.bottom() + 1},
                                   {spaced.top(), spaced.bottom() + 1},
                                   {own.top(), own.bottom() + 1}}));
    }

    QLabel* zoomMark_ = nullptr;
    QTimer* zoomMarkTimer_ = nullptr;

    // Inside the client area, clear of a vertical scroll bar.
    void placeZoomMark() {
        const int gap = zoomMark_->margin();
        const QRect room = scroll->viewport()->geometry();
        zoomMark_->move(room.right() + 1 - zoomMark_->width() - gap, room.top() + gap);
    }

    // A window manager maximizes the window before its first frame. Where
    // none does, the window is still at the size it was given when that frame
    // comes, and it takes the screen's available area itself.
    void fillScreenIfNotMaximized() {
        if (!(windowState() & Qt::WindowMaximized) || size() != restored_ || !screen()) return;
        const QRect frame = frameGeometry(), inner = geometry();
        const QMargins decoration(inner.left() - frame.left(), inner.top() - frame.top(),
                                  frame.right() - inner.right(), frame.bottom() - inner.bottom());
        setGeometry(screen()->availableGeometry().marginsRemoved(decoration));
    }

    // A touchpad sends a notch in many small steps, so they add up; a turn
    // the other way starts afresh.
    bool wheel(const QWheelEvent& event) {
        const int delta = event.angleDelta().y();
        if (!(event.modifiers() & Qt::ControlModifier) || delta == 0) return false;
        if (delta > 0 ? wheelTurned_ < 0 : wheelTurned_ > 0) wheelTurned_ = 0;
        wheelTurned_ += delta;
        for (; wheelTurned_ >= kWheelNotch; wheelTurned_ -= kWheelNotch) form_.zoomIn();
        for (; wheelTurned_ <= -kWheelNotch; wheelTurned_ += kWheelNotch) form_.zoomOut();
        return true;
    }

    // A pinch takes the next step once the fingers have spread or closed by
    // as much as that step changes the size.
    bool pinch(const QNativeGestureEvent& event) {
        if (event.gestureType() == Qt::BeginNativeGesture) pinched_ = 1.0;
        if (event.gestureType() != Qt::ZoomNativeGesture) return false;
        pinched_ *= 1.0 + event.value();
        for (;;) {
            const int now = form_.zoom();
            const double up = zoomStepAbove(now) / double(now), down = zoomStepBelow(now) / double(now);
            if (up > 1 && pinched_ >= up) {
                pinched_ /= up;
                form_.zoomIn();
            } else if (down < 1 && pinched_ <= down) {
                pinched_ /= down;
                form_.zoomOut();
            } else {
                return true;
            }
        }
    }

    Form& form_;
    QSize restored_;
    bool firstExposeSeen_ = false;
    // Joined as the window goes, before its backing store does.
    std::jthread backingStorePages_;
    int wheelTurned_ = 0;
    double pinched_ = 1.0;
};

Form::Form(const FormLayout& layout, Showing showing)
    : caption_(layout.caption),
      startsMaximized_(layout.startsMaximized),
      zoom_(kDefaultZoom),
      window_(std::make_unique<FormWindow>(*this, layout)) {
    if (showing == Showing::AtOnce) show();
    std::vector<std::pair<int, QWidget*>> tabOrder;
    std::vector<std::pair<int, const Control*>> onWindow;
    std::unordered_map<std::string_view, bool> pictureHasLabels;
    for (const ControlLayout& row : layout.controls) {
        checkRow(row);
        if (byName_.contains(row.name)) throw std::logic_error("two controls named " + std::string(row.name));
        PictureBox* container = nullptr;
        if (!row.parent.empty()) {
            container = &get<PictureBox>(row.parent);
            // Lines are painted beneath the labels of their box; a table that
            // puts a line over a label would not be drawn as it reads.
            if (row.kind == Kind::Line && pictureHasLabels[row.parent])
                throw std::logic_error("line " + std::string(row.name) + " stands after a label of its box");
            if (row.kind == Kind::Label) pictureHasLabels[row.parent] = true;
        } else if (row.kind == Kind::Line) {
            throw std::logic_error("line " + std::string(row.name) + " is not inside a picture box");
        }
        QWidget* parent = container ? container->inside() : window_->client;

        std::unique_ptr<Control> control;
        switch (row.kind) {
            case Kind::Unset: break;  // refused by checkRow
            case Kind::CommandButton: control = std::make_unique<CommandButton>(row, parent); break;
            case Kind::TextBox: control = std::make_unique<TextBox>(row, parent); break;
            case Kind::Label:
                control = container ? std::make_unique<Label>(row, *container)
                                    : std::make_unique<Label>(row, parent);
                break;
            case Kind::PictureBox: control = std::make_unique<PictureBox>(row, parent); break;
            case Kind::Line: control = std::make_unique<Line>(row, *container); break;
            case Kind::Table: control = std::make_unique<Table>(row, parent); break;
        }
        if (row.kind == Kind::CommandButton && row.isDefault)
            defaultButton_ = static_cast<CommandButton*>(control.get());
        if (row.kind == Kind::TextBox)
            static_cast<TextBox*>(control.get())->onEnter([this] { pressDefaultButton(); });
        if (takesFocus(row.kind)) tabOrder.emplace_back(row.tabIndex, control->widget());
        if (!container && control->widget()) {
            window_->watch(control->widget());
            onWindow.emplace_back(row.tabIndex, control.get());
        }
        if (container && row.kind != Kind::Line) container->addContent(*control);
        byName_.emplace(control->name(), control.get());
        controls_.push_back(std::move(control));
    }

    const auto byTabIndex = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(tabOrder.begin(), tabOrder.end(), byTabIndex);
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    window_->fitClient();

    // A screen reader meets the controls in the order Tab visits them, each
    // prompt just before its box, and none of the containers that scroll them.
    std::stable_sort(onWindow.begin(), onWindow.end(), byTabIndex);
    std::vector<QWidget*> readingOrder;
    readingOrder.reserve(onWindow.size());
    for (const auto& [tabIndex, control] : onWindow) readingOrder.push_back(control->widget());
    setFrameChildren(window_.get(), readingOrder);

    // Tab brings a control into view with its prompt, the label just before
    // it in that order, and with the label of its notes.
    for (std::size_t i = 1; i < onWindow.size(); ++i)
        if (dynamic_cast<const Label*>(onWindow[i - 1].second))
            window_->shownWith[onWindow[i].second->widget()].push_back(onWindow[i - 1].second->widget());
    for (const ControlLayout& row : layout.controls)
        if (!row.notesLabel.empty())
            window_->shownWith[control(row.name).widget()].push_back(get<Label>(row.notesLabel).widget());

    // Browsers' keys, whichever control has the focus; the keypad's plus,
    // minus and 0 reach the same shortcuts.
    auto shortcut = [this](const QKeySequence& keys, void (Form::*action)()) {
        new QShortcut(keys, window_.get(), [this, action] { (this->*action)(); });
    };
    shortcut(Qt::CTRL | Qt::Key_Plus, &Form::zoomIn);
    shortcut(Qt::CTRL | Qt::Key_Equal, &Form::zoomIn);
    shortcut(Qt::CTRL | Qt::Key_Minus, &Form::zoomOut);
    shortcut(Qt::CTRL | Qt::Key_0, &Form::resetZoom);
    shortcut(Qt::CTRL | Qt::Key_9, &Form::zoomToFit);
}

// The window goes first, while every control it shows still exists.
Form::~Form() {
    window_.reset();
}

QWidget* Form::window() const {
    return window_.get();
}

void Form::show() {
    if (startsMaximized_) {
        window_->prepareMaximizedBackingStore();
        window_->showMaximized();
    } else {
        window_->show();
    }
    window_->watchPlatformWindow();
}

void Form::setZoom(int percent) {
    percent = std::clamp(percent, kZoomSteps.front(), kZoomSteps.back());
    if (percent == zoom_) return;
    // The point at the window's top-left corner stays there.
    QScrollBar* across = window_->scroll->horizontalScrollBar();
    QScrollBar* down = window_->scroll->verticalScrollBar();
    const double growth = double(percent) / zoom_;
    const int left = across->value(), top = down->value();
    zoom_ = percent;
    for (const auto& control : controls_) control->setZoom(zoom_ / 100.0);
    window_->tipFont->zoomChanged();
    window_->showZoomMark(zoom_);
    window_->fitClient();
    across->setValue(roundPixels(left * growth));
    down->setValue(roundPixels(top * growth));
}

// The largest step at which every control that shows fits the window, which
// then needs no scroll bars.
void Form::zoomToFit() {
    const QSize room = window_->scroll->size();
    int fitting = kZoomSteps.front();
    for (const int step : kZoomSteps) {
        QSize extent(0, 0);
        for (const auto& control : controls_) {
            const auto* boxed = dynamic_cast<const BoxedControl*>(control.get());
            QWidget* widget = control->widget();
            if (!boxed || !widget || widget->parentWidget() != window_->client || !control->visible())
                continue;
            const QRect box = boxed->boxAt(step / 100.0);
            extent = extent.expandedTo(QSize(box.right() + 1, box.bottom() + 1));
        }
        if (extent.width() <= room.width() && extent.height() <= room.height()) fitting = step;
    }
    setZoom(fitting);
}

void Form::zoomIn() {
    setZoom(zoomStepAbove(zoom_));
}

void Form::zoomOut() {
    setZoom(zoomStepBelow(zoom_));
}

void Form::resetZoom() {
    setZoom(kDefaultZoom);
}

Control& Form::control(std::string_view name) const {
    const auto found = byName_.find(name);
    if (found == byName_.end()) throw std::logic_error("no control named " + std::string(name));
    return *found->second;
}

void Form::pressDefaultButton() {
    if (defaultButton_) defaultButton_->press();
}

void messageBox(const Form& form, std::string_view text) {
    messageBox(form.window(), text);
}

int zoomOf(const QWidget* widget) {
    const auto* window = widget ? dynamic_cast<const FormWindow*>(widget->window()) : nullptr;
    return window ? window->form().zoom() : kDefaultZoom;
}

QFont popupFont(const QWidget* over) {
    QFont font = QApplication::font();
    const double zoom = zoomOf(over) / 100.0;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * zoom);
    else
        font.setPixelSize(std::max(1, roundPixels(font.pixelSize() * zoom)));
    return font;
}

void messageBox(QWidget* over, std::string_view text) {
    QMessageBox box(QMessageBox::Warning, over->window()->windowTitle(), toQString(text),
                    QMessageBox::NoButton, over);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setFont(popupFont(over));
    QPushButton* ok = box.addButton(toQString(program().okText), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace runtime
