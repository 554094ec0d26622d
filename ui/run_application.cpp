#include "ui/run_application.h"

#include <QAccessible>
#include <QApplication>
#include <QStyleFactory>

#include <thread>

#include "ui/pixels.h"
#include "ui/startup.h"

namespace ui {

namespace {

void prepareStyle() {
    // One look everywhere: the desktop's theme would change the sizes of
    // frames and the look of text boxes under the layout.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(toQFont(Font{9.75}));
    // Lets a desktop match the window to its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(LINEPLOT_APP_ID));
}

}  // namespace

void prepareApplication() {
    prepareStyle();
    QApplication::setWindowIcon(windowIcon());
}

std::unique_ptr<Form> loadStartupForm(const Project& project, Form::Showing showing) {
    auto form = std::make_unique<Form>(project.startupForm, showing);
    if (project.wireHandlers) project.wireHandlers(*form);
    return form;
}

int runApplication(int argc, char** argv, const Project& project) {
    // Fontconfig's configuration is read while Qt connects to the display;
    // Qt asks fontconfig for nothing before its first font.
    std::jthread fontconfig(loadFontconfig);
    QApplication application(argc, argv);
    fontconfig.join();
    prepareStyle();
    // Qt connects its accessibility bridge to the session bus at the first
    // accessibility query, which the window would make as it shows. Where
    // there is no bus, libdbus forks to look for one: that is asked here,
    // before any thread of the start-up runs beside it.
    QAccessible::isActive();
    // Qt's font database, whose functions are thread-safe, is filled on a
    // thread while the window goes on the screen; the form's first text
    // waits for it under Qt's own lock.
    std::jthread fonts(fillFontDatabase);
    QApplication::setWindowIcon(windowIcon());
    const std::unique_ptr<Form> form = loadStartupForm(project, Form::Showing::AtOnce);
    fonts.join();
    return QApplication::exec();
}

}  // namespace ui
