#pragma once

#include <vector>

class QString;
class QWidget;

// What a screen reader is told about a form, beside what Qt tells of each
// control by itself.
namespace runtime {

// The window is a frame named by its caption, and the controls made in the
// content widget, which may lie in containers of the window, are its own. A
// screen reader's view of an object is made at its first query and kept, and
// showing a widget, or setting its text, queries it: so this comes before the
// window first shows and before any control is made.
void exposeAsFrame(QWidget* window, QWidget* content);

// The frame's children are the given controls that are shown, in the given
// order, whatever containers hold their widgets; call it once they all exist.
// The frame tells a screen reader each time one of them shows or hides.
void setFrameChildren(QWidget* window, const std::vector<QWidget*>& children);

// The frame has no children any more: for a window that goes, before its
// controls go.
void closeFrame(QWidget* window);

// The widget is one graphic, told by its name and description; what it holds
// is no item of its own.
void exposeAsGraphic(QWidget* widget);

// Has a screen reader say the text now, wherever the focus is, and leaves the
// focus there.
void announce(QWidget* window, const QString& text);

}  // namespace runtime
