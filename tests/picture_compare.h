#pragma once

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

// Pictures of the panel compared as a reader sees them, and the tools that
// read a file back.

// The panel as Qt draws it, at twice its size, with the focus elsewhere.
inline QImage panelAtTwiceItsSize(QWidget* panel) {
    QImage image(panel->size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    panel->render(&painter);
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

inline QImage opaque(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Each pixel the mean of the square of side 2 * radius + 1 around it.
inline QImage blurred(const QImage& source, int radius) {
    const QImage image = opaque(source);
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            int sum[3] = {}, count = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
                    const QRgb c = image.pixel(px, py);
                    sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c), ++count;
                }
            out.setPixel(x, y, qRgb(sum[0] / count, sum[1] / count, sum[2] / count));
        }
    return out;
}

// The largest difference of a colour component between the two pictures once
// both are blurred over a few pixels: edges drawn by another rasteriser, or
// half a pixel aside, differ little; a line or a caption missing or moved
// differs a lot. Only the area both cover counts, less a margin where the blur
// would run out of the picture.
inline int differenceBeyondAntiAliasing(const QImage& a, const QImage& b) {
    constexpr int radius = 3;
    const QImage blurA = blurred(a, radius), blurB = blurred(b, radius);
    int worst = 0;
    for (int y = radius + 1; y < std::min(a.height(), b.height()) - radius - 1; ++y)
        for (int x = radius + 1; x < std::min(a.width(), b.width()) - radius - 1; ++x) {
            const QRgb p = blurA.pixel(x, y), q = blurB.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}
inline constexpr int kAntiAliasing = 48;

// Poppler's tools, which read a PDF back, are Linux programs: a test built
// for Windows does not get their output back under wine. The same test on
// Linux reads the PDF that the same code of Qt writes there.
#ifdef Q_OS_WIN
#define SKIP_WITHOUT_POPPLER() \
    QSKIP("poppler's tools are Linux programs; the Linux build reads this PDF back")
#else
#define SKIP_WITHOUT_POPPLER()
#endif

// A program's output; a failure is warned of, and gives what it printed.
inline QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}
