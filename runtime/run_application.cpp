#include "runtime/run_application.h"

#include <QAccessible>
#include <QApplication>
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
