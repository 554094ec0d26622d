/*
 * Holds the state controls share, with the box in twips, and leaves showing it to virtual hooks.
 */
#include "runtime/controls.h"

#include <QWidget>

#include "runtime/pixels.h"

namespace runtime {

Control::Control(const ControlLayout& layout) : name_(layout.name), visible_(layout.visible) {}

Control::~Control() = default;

void Control::setVisible(bool visible) {
    // Stored first, because the hook reads it back through visible().
    visible_ = visible;
    showVisibility();
}

void Control::setZoom(double zoom) {
    zoom_ = zoom;
    showZoom();
}

BoxedControl::BoxedControl(const ControlLayout& layout)
    : Control(layout),
      left_(layout.left),
      top_(layout.top),
      width_(layout.width),
      height_(layout.height),
      font_(layout.font) {}

void BoxedControl::moveTo(float left, float top) {
    // Only the record changes; the widget stays put until its geometry is set from boxAt() again.
    left_ = left;
    top_ = top;
}

QRect BoxedControl::boxAt(double zoom) const {
    return twipsToRect(left_, top_, width_, height_, zoom);
}

QFont BoxedControl::fontAt(double zoom) const {
    return toQFont(font_, zoom);
}

void BoxedControl::showVisibility() {
    // Needs the widget, so a constructor calls this after making it.
    widget()->setVisible(visible());
}

}  // namespace runtime
