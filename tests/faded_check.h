#pragma once

#include <QImage>
#include <QString>

#include <cstdlib>

// Checks that a picture is another one drawn halfway to white, every pixel,
// give or take the rounding of the blend; an empty text when it is, else the
// first pixel that is not.
inline QString checkFadedHalfway(const QImage& picture, const QImage& faded) {
    if (faded.size() != picture.size()) return QStringLiteral("the faded picture is of another size");
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor plain = picture.pixelColor(x, y), seen = faded.pixelColor(x, y);
            const auto halfway = [](int component) { return (component + 255) / 2.0; };
            if (std::abs(seen.red() - halfway(plain.red())) > 1 ||
                std::abs(seen.green() - halfway(plain.green())) > 1 ||
                std::abs(seen.blue() - halfway(plain.blue())) > 1)
                return QString("at %1,%2 %3 shows as %4").arg(x).arg(y).arg(plain.name(), seen.name());
        }
    return {};
}
