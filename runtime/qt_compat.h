#pragma once

// The few places where the Qt versions the program builds with differ, each
// with the version it is for: Qt 6 (6.4 and later, Debian's) and Qt 5.15 (the
// Qt of Astra Linux and the other Linux of Russian schools). Everything
// outside runtime/ writes the same code for both.

#include <QFontDatabase>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#ifdef __linux__
struct xcb_connection_t;
#endif

namespace runtime {

// Where the pointer was, in the widget's coordinates: Qt 5.15 names it
// localPos(), which Qt 6 deprecates for position().
inline QPointF pointerPosition(const QMouseEvent& event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event.position();
#else
    return event.localPos();
#endif
}

// The font families of the system. Qt 5.15 asks an object of QFontDatabase,
// whose constructor Qt 6 deprecates for static functions.
inline QStringList fontFamilies() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QFontDatabase::families();
#else
    return QFontDatabase().families();
#endif
}

// The folder of Qt's own translations: QLibraryInfo::location() on Qt 5.15,
// which Qt 6 names path().
inline QString qtTranslationsFolder() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

#ifdef __linux__
// The connection to the X display when the application runs on one, else
// null: Qt 6 gives it through its native interface, Qt 5.15 through QX11Info
// (Qt X11 Extras).
xcb_connection_t* x11Connection();
#endif

}  // namespace runtime

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// A shortcut's keys, `Qt::CTRL | Qt::Key_9`, are an int on Qt 5.15 made from
// two enumerations, a mix that C++20 deprecates; Qt 6 joins them in a
// QKeyCombination. The same expression makes the same int here.
namespace Qt {
constexpr int operator|(Modifier modifier, Key key) noexcept {
    return static_cast<int>(modifier) | static_cast<int>(key);
}
}  // namespace Qt
#endif
