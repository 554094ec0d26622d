// The floor of the start-up comparison within Qt: Qt Gui alone, with no
// widgets and no style, a QRasterWindow shown maximized that paints one line
// and one text in Qt's default font.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

namespace {

class Window : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), Qt::white);
        painter.drawLine(16, height() - 16, width() - 16, 16);
        painter.drawText(16, 32, QStringLiteral("y=kx+b"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    Window window;
    window.setTitle(QStringLiteral("floor"));
    window.resize(312, 212);
    window.showMaximized();
    return QGuiApplication::exec();
}
