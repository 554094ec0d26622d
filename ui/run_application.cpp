#include "ui/run_application.h"

#include <QAccessible>
#include <QApplication>
#include <QStyleFactory>

#include <future>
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
    // A thread reads the window icon's PNGs and then fills Qt's font
    // database, whose functions are thread-safe, while the style is set up,
    // the accessibility bridge connects to the session bus (at the first
    // accessibility query, which the window would make as it shows) and the
    // window goes on the screen. The icon is handed over before the window is
    // made; the form's first text waits for the database under Qt's own lock.
    std::promise<std::vector<QImage>> icon;
    std::future<std::vector<QImage>> iconRead = icon.get_future();
    std::jthread fonts([&icon] {
        icon.set_value(readWindowIcon());
        fillFontDatabase();
    });
    prepareStyle();
    QAccessible::isActive();
    QApplication::setWindowIcon(windowIcon(iconRead.get()));
    const std::unique_ptr<Form> form = loadStartupForm(project, Form::Showing::AtOnce);
    fonts.join();
    return QApplication::exec();
}

}  // namespace ui
