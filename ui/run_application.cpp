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
    QApplication::setWindowIcon(windowIcon(readWindowIcon()));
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
    // Qt's font database is filled and the icon read while the style is set
    // up and the accessibility bridge connects to the session bus, which Qt
    // does at the first accessibility query; the form would make it.
    std::vector<QImage> icon;
    std::jthread fonts([&icon] {
        fillFontDatabase();
        icon = readWindowIcon();
    });
    prepareStyle();
    QAccessible::isActive();
    fonts.join();
    QApplication::setWindowIcon(windowIcon(icon));
    const std::unique_ptr<Form> form = loadStartupForm(project, Form::Showing::AtOnce);
    return QApplication::exec();
}

}  // namespace ui
