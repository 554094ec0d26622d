#pragma once

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <string_view>

#include "runtime/layout.h"
#include "runtime/program.h"
#include "runtime/qt_compat.h"

// How twips, colours and fonts of a layout become Qt's device-independent
// pixels, colours and fonts. Qt scales device-independent pixels to the screen,
// so the picture stays crisp at any scale.
namespace runtime {

inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kPixelsPerInch = 1440.0 / kTwipsPerPixel;

// Far enough outside any screen to be invisible, small enough for Qt's
// integer geometry.
inline constexpr double kFarAwayPixels = 1 << 20;

// The white a caption on a picture box keeps around its glyphs, so that no
// line beneath it touches them.
inline constexpr int kCaptionHaloPixels = 2;

// The zoom scales the whole window; 1 is the layout's own size.
inline double twipsToPixelsF(double twips, double zoom = 1.0) {
    return twips * zoom / kTwipsPerPixel;
}

inline double pixelsToTwips(double pixels, double zoom = 1.0) {
    return pixels * kTwipsPerPixel / zoom;
}

inline int roundPixels(double pixels) {
    if (!(pixels == pixels)) return 0;  // NaN
    return static_cast<int>(std::lround(std::clamp(pixels, -kFarAwayPixels, kFarAwayPixels)));
}

inline int twipsToPixels(double twips, double zoom = 1.0) {
    return roundPixels(twipsToPixelsF(twips, zoom));
}

// How many pixels a box spans from `start` when its edges are rounded rather
// than its size, so that boxes that meet in the layout still meet at any zoom.
// A box far outside any screen keeps its size.
inline int roundedSpan(double start, double length) {
    const double shift = std::isfinite(start) ? start - std::round(start) : 0.0;
    return roundPixels(shift + length);
}

inline QRect twipsToRect(float left, float top, float width, float height, double zoom = 1.0) {
    const double x = twipsToPixelsF(left, zoom), y = twipsToPixelsF(top, zoom);
    return QRect(roundPixels(x), roundPixels(y), roundedSpan(x, twipsToPixelsF(width, zoom)),
                 roundedSpan(y, twipsToPixelsF(height, zoom)));
}

// A border or line width in whole pixels: it grows with the zoom but never
// thins away.
inline int zoomedWidth(int pixels, double zoom) {
    return std::max(1, roundPixels(pixels * zoom));
}

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<QString::size_type>(text.size()));
}

inline QColor toQColor(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Point sizes are taken at the same 96 pixels an inch as the twips, so text
// keeps its size against the boxes whatever the screen's logical DPI is.
// A zoomed font is rendered at its zoomed size, so its text stays crisp.
inline QFont toQFont(const Font& font, double zoom = 1.0) {
    QFont qfont;
    if (!program().fontFamily.empty()) qfont.setFamily(toQString(program().fontFamily));
    qfont.setStyleHint(QFont::SansSerif);
    qfont.setHintingPreference(fontHinting());
    qfont.setPixelSize(std::max(1, roundPixels(font.points * kPixelsPerInch / kPointsPerInch * zoom)));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

}  // namespace runtime
