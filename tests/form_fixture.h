#pragma once

#include <QApplication>
#include <QtTest>

#include <memory>

#include "app/handlers.h"
#include "ui/form1.h"
#include "ui/run_application.h"

// The program's window as the program builds it, handlers wired, shown.
struct ShownForm1 {
    std::unique_ptr<ui::Form> form = ui::loadStartupForm(app::project());
    ui::Form1 controls{*form};

    ShownForm1() {
        form->show();
        QApplication::setActiveWindow(form->window());
        if (!QTest::qWaitForWindowExposed(form->window())) qFatal("the window was not exposed");
    }

    template <class Widget = QWidget>
    Widget* widget(const char* name) const {
        auto* found = form->window()->findChild<Widget*>(QString::fromUtf8(name));
        if (!found) qFatal("no widget named %s", name);
        return found;
    }

    void click(const char* name) const { QTest::mouseClick(widget(name), Qt::LeftButton); }
    void type(const char* name, const QString& text) const { QTest::keyClicks(widget(name), text); }
};

// Window tests run with the run time's style and fonts, as the program does.
#define LINEPLOT_TEST_MAIN(TestClass)           \
    int main(int argc, char** argv) {           \
        QApplication application(argc, argv);   \
        ui::prepareApplication();               \
        TestClass test;                         \
        QTEST_SET_MAIN_SOURCE_PATH              \
        return QTest::qExec(&test, argc, argv); \
    }
