/*
 * Chooses colours by their contrast with what lies beside them, and paints a solid ring in a given
 * colour. The choices rest on one ratio between two RGB colours, and against several neighbours
 * the lowest ratio counts. Nothing here keeps state between calls.
 */
#include "runtime/contrast.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

#include "numbers/contrast_ratio.h"

namespace runtime {
namespace {

constexpr double kFocusContrast = 3.0;

numbers::Srgb srgbOf(QColor colour) {
    const QColor rgb = colour.toRgb();
    return {rgb.red(), rgb.green(), rgb.blue()};
}

double contrastRatio(QColor a, QColor b) {
    return numbers::contrastRatio(srgbOf(a), srgbOf(b));
}

double weakestContrast(QColor colour, std::initializer_list<QColor> neighbours) {
    // 21:1, black against white, is the highest ratio there is, so an empty list leaves the
    // preferred colour as it stands.
    double weakest = 21.0;
    for (QColor neighbour : neighbours) weakest = std::min(weakest, contrastRatio(colour, neighbour));
    return weakest;
}

QColor mix(QColor from, QColor to, double share) {
    auto blend = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    const QColor a = from.toRgb(), b = to.toRgb();
    return QColor(blend(a.red(), b.red()), blend(a.green(), b.green()), blend(a.blue(), b.blue()));
}

}  // namespace

QColor readableOn(QColor face) {
    const QColor black(0, 0, 0), white(255, 255, 255);
    return contrastRatio(face, black) >= contrastRatio(face, white) ? black : white;
}

QColor focusColour(QColor preferred, std::initializer_list<QColor> neighbours) {
    QColor best = preferred;
    double bestContrast = weakestContrast(preferred, neighbours);
    constexpr int kSteps = 64;
    // Both ends are tried at each share before the loop can stop, so the better of two equally
    // distant shades wins. At step 16 a grey of 100 becomes 75 or 139.
    for (int step = 0; step <= kSteps && bestContrast < kFocusContrast; ++step) {
        const double share = double(step) / kSteps;
        for (QColor end : {QColor(0, 0, 0), QColor(255, 255, 255)}) {
            const QColor shade = mix(preferred, end, share);
            const double contrast = weakestContrast(shade, neighbours);
            if (contrast > bestContrast) {
                best = shade;
                bestContrast = contrast;
            }
        }
    }
    return best;
}

// Fusion draws the frame of a line edit in the window's colour darkened by 40 %.
QColor entryBorderColour(QColor window) {
    return focusColour(window.darker(140), {window});
}

void drawRing(QPainter& painter, const QRect& outer, int width, QColor colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The side strips span only the inner height, so no corner is painted twice, which would show
    // in a translucent colour. At width 2 a 10-pixel square from 0 has its inside at 2 to 7 and
    // its lower strip at 8 and 9.
    const QRect inner = outer.adjusted(width, width, -width, -width);
    painter.drawRect(QRect(outer.left(), outer.top(), outer.width(), width));
    painter.drawRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), width));
    painter.drawRect(QRect(outer.left(), inner.top(), width, inner.height()));
    painter.drawRect(QRect(inner.right() + 1, inner.top(), width, inner.height()));
    painter.restore();
}

}  // namespace runtime
