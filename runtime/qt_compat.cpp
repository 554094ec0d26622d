/*
 * Preprocessor branches pick each body for the system and Qt version; whether X11 is in use is
 * still asked at run time.
 */
#include "runtime/qt_compat.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>

#ifdef __linux__
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QGuiApplication>
#else
#include <QX11Info>
#endif
#endif

namespace runtime {

#ifdef __linux__
xcb_connection_t* x11Connection() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#if QT_CONFIG(xcb)
    // The interface is null when Qt runs on another platform plugin, such as Wayland, hence the
    // check before connection().
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
#else
    return nullptr;
#endif
#else
    return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
#endif
}
#endif

std::optional<int> quotaExceededError() {
#ifdef EDQUOT
    return EDQUOT;
#else
    return std::nullopt;
#endif
}

QFont::HintingPreference fontHinting() {
#ifdef Q_OS_WIN
    return QFont::PreferVerticalHinting;
#else
    return QFont::PreferDefaultHinting;
#endif
}

void addShippedFonts() {
#ifdef Q_OS_WIN
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    // entryList() gives bare names, so filePath() puts the folder back; a missing folder gives an
    // empty list and adds nothing.
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
#endif
}

}  // namespace runtime
