#pragma once

#include <vector>

class QWidget;

// What a screen reader is told about a form, beside what Qt tells of each
// control by itself.
namespace ui {

// The window is a frame named by its caption. Its children are the given
// controls in the given order, whatever containers hold their widgets; call it
// once they all exist.
void exposeAsFrame(QWidget* window, const std::vector<QWidget*>& children);

// The widget is one graphic, told by its name and description; what it holds
// is no item of its own.
void exposeAsGraphic(QWidget* widget);

}  // namespace ui
