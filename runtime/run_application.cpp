#include "runtime/run_application.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QStyleFactory>

#include <thread>

#if defined(__linux__) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#define RUNTIME_READS_THE_X_DISPLAY 1
#endif

#include "runtime/pixels.h"

namespace runtime {

namespace {

void prepareStyle(const Program& program) {
    setProgram(program);
    // One look everywhere: the desktop's theme would change the sizes of
    // frames and the look of text boxes under the layout.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
    QFontDatabase::families();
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

// Whether the X display's root window names a screen reader's accessibility
// bus (AT_SPI_BUS), as its launcher does; Qt reaches that bus only through a
// session bus.
bool accessibilityBusOnTheDisplay() {
#ifdef RUNTIME_READS_THE_X_DISPLAY
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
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
