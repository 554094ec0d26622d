#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "app/handlers.h"
#include "form1/form1.h"
#include "runtime/run_application.h"

// The program's window as the program builds it, handlers wired, shown.
struct ShownForm1 {
    std::unique_ptr<runtime::Form> form = runtime::loadStartupForm(app::project());
    form1::Form1 controls{*form};

    ShownForm1() {
        form->show();
        if (!QTest::qWaitForWindowExposed(form->window())) qFatal("the window was not exposed");
        activate();
    }

    // What the window manager does when the window is clicked, or when a
    // dialog over it has gone.
    void activate() const {
        form->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(form->window())) qFatal("the window did not become active");
    }

    template <class Widget = QWidget>
    Widget* widget(const char* name) const {
        auto* found = form->window()->findChild<Widget*>(QString::fromUtf8(name));
        if (!found) qFatal("no widget named %s", name);
        return found;
    }

    void click(const char* name) const { QTest::mouseClick(widget(name), Qt::LeftButton); }
    // QTest types only ASCII characters as key clicks; any other comes as the
    // key events of a keyboard layout that has it, carrying its text.
    void type(const char* name, const QString& text) const {
        QWidget* target = widget(name);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(target, c.toLatin1());
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        }
    }

    // An item of the picture's menu, which exists once the panel has shown.
    QAction* pictureItem(const char* name) const {
        auto* item = widget("Picture1")->findChild<QAction*>(QString::fromUtf8(name));
        if (!item) qFatal("no item %s in the picture's menu", name);
        return item;
    }

    void enterTexts(const QString& k, const QString& b) const {
        widget<QLineEdit>("Text1")->clear();
        type("Text1", k);
        widget<QLineEdit>("Text2")->clear();
        type("Text2", b);
    }

    // The texts typed into the boxes, and "ЖМИ!" pressed for a graph.
    void plot(const char* k, const char* b) const {
        enterTexts(QString::fromUtf8(k), QString::fromUtf8(b));
        pressExpectingGraph();
    }

    // Presses "ЖМИ!"; a message box that comes instead of a graph fails the test.
    void pressExpectingGraph() const {
        QTimer unexpected;
        QObject::connect(&unexpected, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
                QFAIL("a message box appeared");
            }
        });
        unexpected.start(50);
        click("Command2");
    }

    // Presses "ЖМИ!", closes the message box it opens, and returns "title|text".
    QString pressExpectingMessage() const {
        QString seen;
        QTimer::singleShot(0, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->windowTitle() + "|" + box->text();
                box->buttons().constFirst()->click();
            }
        });
        click("Command2");
        return seen;
    }
};

// Window tests run with the run time's style and fonts, as the program does.
#define LINEPLOT_TEST_MAIN(TestClass)                        \
    int main(int argc, char** argv) {                        \
        QApplication application(argc, argv);                \
        runtime::prepareApplication(app::project().program); \
        TestClass test;                                      \
        QTEST_SET_MAIN_SOURCE_PATH                           \
        return QTest::qExec(&test, argc, argv);              \
    }
