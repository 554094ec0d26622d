/*
 * Tells Qt's accessibility layer to describe chosen widgets as a frame with a fixed list of
 * children or as a single graphic. The two public functions merely tag a widget, one with a hidden
 * child object and the other with a dynamic property. A factory registered with Qt reads the tags
 * when an interface is first asked for. Qt caches that interface, so a widget must be tagged
 * before anything queries it.
 */
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace ui {
namespace {

const char* const kGraphicProperty = "ui_accessible_graphic";
const QString kFrameChildren = QStringLiteral("ui_accessible_children");

// Held by the window itself, so that it goes with the window.
class FrameChildren final : public QObject {
public:
    // The object name is what accessibleFor searches for, and the QPointers turn null when a
    // control is destroyed.
    FrameChildren(QWidget* window, const std::vector<QWidget*>& children) : QObject(window) {
        setObjectName(kFrameChildren);
        for (QWidget* child : children) widgets.emplace_back(child);
    }
    std::vector<QPointer<QWidget>> widgets;
};

class FrameAccessible final : public QAccessibleWidget {
public:
    FrameAccessible(QWidget* window, const FrameChildren* list)
        : QAccessibleWidget(window, QAccessible::Window), list_(list) {}

    int childCount() const override { return static_cast<int>(children().size()); }

    // Out-of-range indexes give null. Indexes count living controls, in the order they were given.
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
    // While the window goes, its controls go first and it may still be asked.
    std::vector<QWidget*> children() const {
        // Rebuilt on each call without the destroyed controls, so later ones move up: of A, B and
        // C with B gone, child(1) is C and the count is 2.
        std::vector<QWidget*> all;
        if (list_)
            for (const QPointer<QWidget>& child : list_->widgets)
                if (child) all.push_back(child);
        return all;
    }

    QPointer<const FrameChildren> list_;
};

// A leaf in the accessibility tree: widgets inside it are reported neither by index nor by
// position.
class GraphicAccessible final : public QAccessibleWidget {
public:
    explicit GraphicAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Straight under the window, past any container between them.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(widget()->window());
    }
};

// The frame tag is looked for first, so it wins over the graphic one. Null leaves the object to
// Qt's other factories.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    // FrameChildren has no Q_OBJECT, hence dynamic_cast. Searching direct children keeps a list
    // held by a nested widget from being taken for this one's.
    const auto* list = dynamic_cast<const FrameChildren*>(
        widget->findChild<QObject*>(kFrameChildren, Qt::FindDirectChildrenOnly));
    if (list) return new FrameAccessible(widget, list);
    if (widget->property(kGraphicProperty).toBool()) return new GraphicAccessible(widget);
    return nullptr;
}

void installFactory() {
    // The static initialiser runs once per process, so repeated calls do not register the factory
    // again.
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    (void)installed;
}

}  // namespace

void exposeAsFrame(QWidget* window, const std::vector<QWidget*>& children) {
    installFactory();
    new FrameChildren(window, children);
}

void exposeAsGraphic(QWidget* widget) {
    installFactory();
    widget->setProperty(kGraphicProperty, true);
}

}  // namespace ui
