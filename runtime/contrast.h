#pragma once

#include <QColor>

#include <initializer_list>

class QPainter;
class QRect;

// Colours chosen for what stands behind them, so that text and focus marks read
// on any face the layout fixes and on any desktop palette.
namespace runtime {

// Black or white, whichever reads better on the face.
QColor readableOn(QColor face);

// The preferred colour, or the shade of it nearest to it that stands at least
// 3:1 against each neighbour; where none does, the shade that stands out most.
QColor focusColour(QColor preferred, std::initializer_list<QColor> neighbours);

// The border of an entry box on a window of that colour: the style's own
// shade of the window, or where that hardly shows, the shade of it nearest to
// it that stands at least 3:1 against the window.
QColor entryBorderColour(QColor window);

// A solid ring of the given width just inside the rectangle: the mark of the
// focus, or of a note.
void drawRing(QPainter& painter, const QRect& outer, int width, QColor colour);

}  // namespace runtime
