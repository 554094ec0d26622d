#include "runtime/run_application.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <thread>

#ifdef __linux__
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#define RUNTIME_READS_THE_X_DISPLAY 1
#endif

#ifdef Q_OS_UNIX
#include <langinfo.h>
#endif

#include "runtime/pixels.h"
#include "runtime/qt_compat.h"

namespace runtime {

namespace {

// Fusion sizes a menu item for a check column of 12 pixels, then draws the
// column 0.79 times as wide as the item is high. At a large zoom the items are
// high, the column takes the room the text was sized for, and Fusion elides
// the middle of a long text. So an item is made as wide as the text needs
// beside the column as drawn.
class ZoomedMenuStyle final : public QProxyStyle {
public:
    ZoomedMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || !item || item->menuItemType == QStyleOptionMenuItem::Separator)
            return size;
        const int drawnColumn =
            std::max(static_cast<int>(size.height() * kCheckColumnShare), item->maxIconWidth);
        size.setWidth(std::max(size.width(), contents.width() + drawnColumn + kTextMargins));
        return size;
    }

private:
    static constexpr double kCheckColumnShare = 0.79;
    // Fusion's margins around an item's text beside the check column: 7
    // pixels before the text, and the right border but 2 after it.
    static constexpr int kTextMargins = 20;
};

// Qt takes every text it hands to the system for UTF-8, whatever the locale,
// but Xlib writes the window's title into the old WM_NAME property by the C
// library's character type: under LANG=C it takes the UTF-8 bytes for
// Latin-1, and a window manager or task bar that reads WM_NAME shows them
// garbled. Qt 6 means to switch a locale that is not UTF-8 to its UTF-8 kind
// as it starts, but Qt 6.4 leaves that out on Linux. So the run time does it
// once Qt has set the locale up, where Qt has not: the character type alone,
// so that numbers and dates keep the locale's own. Xlib then writes the title
// as compound text, which carries Cyrillic in any locale.
void useUtf8CharacterType() {
#ifdef Q_OS_UNIX
    const char* codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0) return;
    for (const char* utf8 : {"C.UTF-8", "C.utf8"})
        if (std::setlocale(LC_CTYPE, utf8)) return;
#endif
}

void prepareStyle(const Program& program) {
    setProgram(program);
    addShippedFonts();
    // One look everywhere: the desktop's theme would change the sizes of
    // frames and the look of text boxes under the layout.
    QApplication::setStyle(new ZoomedMenuStyle);
    QApplication::setFont(toQFont(Font{9.75}));
    // Lets a desktop match the window to its menu entry.
    QGuiApplication::setDesktopFileName(toQString(program.desktopFileName));
}

void setWindowIcon(const Program& program) {
    if (program.windowIcon) QApplication::setWindowIcon(program.windowIcon());
}

// Qt's font database, whose functions are thread-safe; it needs the
// QApplication and the font configuration.
void fillFontDatabase() {
    fontFamilies();
}

// Without a cookie of the user's, the sound server's library writes one of
// its own at the first sound, even for a server that needs none; it connects
// with a cookie of zeros where it has none, which /dev/zero gives it
// unwritten. Asked before any other thread runs to read the environment.
void writeNoSoundServerCookie() {
#ifdef __linux__
    const QString configFolder = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")
                                     ? QDir::homePath() + QStringLiteral("/.config")
                                     : qEnvironmentVariable("XDG_CONFIG_HOME");
    const bool cookie = QFile::exists(configFolder + QStringLiteral("/pulse/cookie")) ||
                        QFile::exists(QDir::homePath() + QStringLiteral("/.pulse-cookie"));
    if (qEnvironmentVariableIsEmpty("PULSE_COOKIE") && !cookie) qputenv("PULSE_COOKIE", "/dev/zero");
#endif
}

#ifdef __linux__
// Whether the X display's root window names a screen reader's accessibility
// bus (AT_SPI_BUS), as its launcher does; Qt reaches that bus only through a
// session bus.
bool accessibilityBusOnTheDisplay() {
#ifdef RUNTIME_READS_THE_X_DISPLAY
    xcb_connection_t* connection = x11Connection();
    if (!connection) return false;
    const auto release = [](void* reply) { std::free(reply); };
    constexpr char kName[] = "AT_SPI_BUS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(release)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr),
        release);
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(release)> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_STRING, 0, 0), nullptr),
        release);
    return property && property->type != XCB_ATOM_NONE;
#else
    return false;
#endif
}
#endif

// Without a session bus libdbus starts one of its own (dbus-launch), whose
// daemon outlives the program: it is told there is none, unless a screen
// reader's bus stands on the display, which Qt finds through such a bus.
void startNoSessionBus() {
#ifdef __linux__
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool userBus = !runtimeFolder.isEmpty() && QFile::exists(runtimeFolder + QStringLiteral("/bus"));
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !userBus &&
        !accessibilityBusOnTheDisplay())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
#endif
}

}  // namespace

void prepareApplication(const Program& program) {
    useUtf8CharacterType();
    prepareStyle(program);
    setWindowIcon(program);
}

std::unique_ptr<Form> loadStartupForm(const Project& project, Form::Showing showing) {
    auto form = std::make_unique<Form>(project.startupForm, showing);
    if (project.wireHandlers) project.wireHandlers(*form);
    return form;
}

int runApplication(int argc, char** argv, const Project& project) {
    writeNoSoundServerCookie();
    // The font configuration is read while Qt connects to the display; Qt
    // asks for no font before its first text.
    std::jthread fonts;
    if (project.program.prepareFonts) fonts = std::jthread(project.program.prepareFonts);
    QApplication application(argc, argv);
    if (fonts.joinable()) fonts.join();
    // No thread of the start-up runs while the locale changes.
    useUtf8CharacterType();
    prepareStyle(project.program);
    // Qt connects its accessibility bridge to the session bus at the first
    // accessibility query, which the window would make as it shows. Where
    // there is no bus and a screen reader's bus stands on the display, libdbus
    // forks to look for one; where there is none at all it is told so. Both
    // are asked here, before any thread of the start-up runs beside it.
    startNoSessionBus();
    QAccessible::isActive();
    // The font database is filled on a thread while the window goes on the
    // screen; the form's first text waits for it under Qt's own lock.
    std::jthread fontDatabase(fillFontDatabase);
    setWindowIcon(project.program);
    const std::unique_ptr<Form> form = loadStartupForm(project, Form::Showing::AtOnce);
    fontDatabase.join();
    return QApplication::exec();
}

}  // namespace runtime
