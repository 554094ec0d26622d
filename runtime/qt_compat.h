#pragma once

// Where the systems and Qt versions the program builds for differ, in one
// place; each entry says which system or version it is for and why. The Qt
// versions are Qt 6 (6.4 and later, Debian's) and Qt 5.15 (the Qt of Astra
// Linux and the other Linux of Russian schools). Everything outside runtime/
// writes the same code for all of them.

#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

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

// The error number of a disk quota reached. MinGW's C library for Windows has
// no EDQUOT: Windows reports a quota reached as a full disk.
std::optional<int> quotaExceededError();

// Windows has no Liberation Sans, the family of every text of the program:
// the program brings its files in fonts/ beside itself and adds them to Qt's
// font database. Elsewhere the system has the font and this does nothing.
// Needs the QGuiApplication.
void addShippedFonts();

// How the program's font is fitted to the pixel grid. On Linux fontconfig
// tells Qt, and Debian's tells it to fit the heights alone (hintslight); on
// Windows the same is asked of Qt, so that every caption stands on the same
// rows as on Linux.
QFont::HintingPreference fontHinting();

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
