#include "runtime/run_application.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QStyleFactory>

#include <thread>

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

// What the libraries the program loads would leave behind unasked, stopped
// through their own settings, while no other thread runs to read them:
// without a session bus, libdbus starts one on its own (dbus-launch), whose
// daemon outlives the program, and the sound server's library writes a
// cookie of its own at the first sound, even for a server that needs none.
void leaveNothingBehind() {
#ifdef __linux__
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool userBus = !runtimeFolder.isEmpty() && QFile::exists(runtimeFolder + QStringLiteral("/bus"));
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !userBus)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // A cookie the user has is read as always; without one the library
    // connects with a cookie of zeros, which /dev/zero gives it unwritten.
    const QString configFolder = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")
                                     ? QDir::homePath() + QStringLiteral("/.config")
                                     : qEnvironmentVariable("XDG_CONFIG_HOME");
    const bool cookie = QFile::exists(configFolder + QStringLiteral("/pulse/cookie")) ||
                        QFile::exists(QDir::homePath() + QStringLiteral("/.pulse-cookie"));
    if (qEnvironmentVariableIsEmpty("PULSE_COOKIE") && !cookie) qputenv("PULSE_COOKIE", "/dev/zero");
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
    leaveNothingBehind();
    // The font configuration is read while Qt connects to the display; Qt
    // asks for no font before its first text.
    std::jthread fonts;
    if (project.program.prepareFonts) fonts = std::jthread(project.program.prepareFonts);
    QApplication application(argc, argv);
    if (fonts.joinable()) fonts.join();
    prepareStyle(project.program);
    // Qt connects its accessibility bridge to the session bus at the first
    // accessibility query, which the window would make as it shows. Where
    // there is no bus, libdbus forks to look for one: that is asked here,
    // before any thread of the start-up runs beside it.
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
