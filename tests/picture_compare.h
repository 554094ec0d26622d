#pragma once

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h keeps the words of 16-bit pointers as empty macros.
#undef near
#undef far

#include <QRegularExpression>
#endif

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

#ifdef _WIN32
// Poppler's tools are Linux programs. A Windows test under wine starts them by
// their Linux path, on wine's drive Z:, and names its files by the Linux paths
// that wine tells; elsewhere a path stays as it is.
inline QString linuxPathOf(const QString& path) {
    using UnixFileName = char*(__cdecl*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[/\\\\]"));
    if (!unixFileName || !windowsPath.match(path).hasMatch()) return path;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    char* bytes = unixFileName(name.c_str());
    if (!bytes) return path;
    const QString unixPath = QString::fromUtf8(bytes);
    HeapFree(GetProcessHeap(), 0, bytes);
    return unixPath;
}
#endif

// A program's output; a failure is warned of, and gives what it printed.
inline QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
#ifdef _WIN32
    QStringList linuxArguments;
    for (const QString& argument : arguments) linuxArguments << linuxPathOf(argument);
    process.start(QStringLiteral("Z:/usr/bin/") + program, linuxArguments);
#else
    process.start(program, arguments);
#endif
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}
