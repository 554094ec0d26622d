#include "ui/run_application.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyleFactory>

#include "ui/pixels.h"
#include "ui/startup.h"

namespace ui {

namespace {

// Read as PNG by name: letting Qt guess the format would load every image
// plugin it has, the SVG one among them.
QIcon windowIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QImageReader reader(QStringLiteral(":/icons/" LINEPLOT_APP_ID "-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

void prepareApplication() {
    // One look everywhere: the desktop's theme would change the sizes of
    // frames and the look of text boxes under the layout.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(toQFont(Font{9.75}));
    QApplication::setWindowIcon(windowIcon());
    // Lets a desktop match the window to its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(LINEPLOT_APP_ID));
}

std::unique_ptr<Form> loadStartupForm(const Project& project, Form::Showing showing) {
    auto form = std::make_unique<Form>(project.startupForm, showing);
    if (project.wireHandlers) project.wireHandlers(*form);
    return form;
}

int runApplication(int argc, char** argv, const Project& project) {
    FontconfigLoader fontconfig;
    QApplication application(argc, argv);
    prepareApplication();
    // The form lays out its first texts as it is built.
    fontconfig.wait();
    const std::unique_ptr<Form> form = loadStartupForm(project, Form::Showing::AtOnce);
    return QApplication::exec();
}

}  // namespace ui
