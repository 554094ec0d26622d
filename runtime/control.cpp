#include "runtime/controls.h"

#include "runtime/pixels.h"

namespace runtime {

Control::Control(const ControlLayout& layout) : name_(layout.name), visible_(layout.visible) {}

Control::~Control() = default;

void Control::setVisible(bool visible) {
    visible_ = visible;
    showVisibility();
}

void Control::setZoom(double zoom) {
    zoom_ = zoom;
    showZoom();
}

}  // namespace runtime
