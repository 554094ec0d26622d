// The least a Qt Widgets program does to put a window on the screen: one push
// button, no style, font or icon of its own, shown maximized the way the
// program's form shows itself. It is the yardstick for the program's start-up
// time and memory.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("baseline"));
    window.resize(312, 212);
    // Where the program has its first button, so that both are watched at the
    // same place of the client area.
    QPushButton button(QStringLiteral("OK"), &window);
    button.setGeometry(16, 64, 129, 57);
    window.showMaximized();
    return QApplication::exec();
}
