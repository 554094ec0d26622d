#pragma once

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <string_view>

#include "ui/layout.h"

// How twips, colours and fonts of a layout become Qt's device-independent
// pixels, colours and fonts. Qt scales device-independent pixels to the screen,
// so the picture stays crisp at any scale.
namespace ui {

inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kPixelsPerInch = 1440.0 / kTwipsPerPixel;

// Far enough outside any screen to be invisible, small enough for Qt's
// integer geometry.
inline constexpr double kFarAwayPixels = 1 << 20;

inline double twipsToPixelsF(double twips) {
    return twips / kTwipsPerPixel;
}

inline int roundPixels(double pixels) {
    if (!(pixels == pixels)) return 0;  // NaN
    return static_cast<int>(std::lround(std::clamp(pixels, -kFarAwayPixels, kFarAwayPixels)));
}

inline int twipsToPixels(double twips) {
    return roundPixels(twipsToPixelsF(twips));
}

inline QRect twipsToRect(float left, float top, float width, float height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor toQColor(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Point sizes are taken at the same 96 pixels an inch as the twips, so text
// keeps its size against the boxes whatever the screen's logical DPI is.
inline QFont toQFont(const Font& font) {
    QFont qfont(QStringLiteral("Liberation Sans"));
    qfont.setStyleHint(QFont::SansSerif);
    qfont.setPixelSize(
        std::max(1, static_cast<int>(std::lround(font.points * kPixelsPerInch / kPointsPerInch))));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

}  // namespace ui
