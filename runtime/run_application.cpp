#include "runtime/run_application.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <thread>

#include "runtime/pixels.h"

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

void prepareStyle(const Program& program) {
    setProgram(program);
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
