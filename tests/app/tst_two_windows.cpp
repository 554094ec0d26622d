// Two windows of the program side by side, each plotting its own line: what
// one shows, turns on, holds or zooms stays its own, and the other shows just
// what a window alone would.
#include <QFontInfo>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

#include "tests/form_fixture.h"

namespace {

QImage panelPixels(const ShownForm1& window) {
    return window.widget("Picture1_inside")->grab().toImage();
}

QString described(const ShownForm1& window) {
    return QString::fromStdString(window.controls.Picture1.description());
}

QWidget* shownTip() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible()) return window;
    return nullptr;
}

// The point size of the tooltip that the mouse resting on k's box brings up;
// 0 when none shows.
double tipPoints(const ShownForm1& window) {
    QWidget* box = window.widget("Text1");
    const QPoint inside = box->rect().center();
    QHelpEvent rest(QEvent::ToolTip, inside, box->mapToGlobal(inside));
    QApplication::sendEvent(box, &rest);
    QWidget* tip = shownTip();
    const double points = tip ? QFontInfo(tip->font()).pointSizeF() : 0;
    // The next tooltip is a new one, made in the font of its time.
    QToolTip::hideText();
    for (int wait = 0; wait < 250 && shownTip(); ++wait) QTest::qWait(20);
    return points;
}

// The texts give k's box a note, and so a tooltip.
struct Press {
    const char* k;
    const char* b;
    const char* equation;
};
constexpr Press kFirst{"1x", "5", "y = x + 5"};
constexpr Press kSecond{"-2x", "30", "y = -2x + 30"};

}  // namespace

class TestTwoWindows : public QObject {
    Q_OBJECT

private slots:
    void init() {
        first = std::make_unique<ShownForm1>();
        second = std::make_unique<ShownForm1>();
        for (const auto& [window, press] :
             {std::pair{first.get(), kFirst}, std::pair{second.get(), kSecond}}) {
            window->activate();
            window->click("Command1");
            window->plot(press.k, press.b);
        }
    }
    void cleanup() {
        second.reset();
        first.reset();
    }

    // Each panel shows and says its own line, pixel for pixel as a window
    // alone shows it.
    void eachPanelShowsItsOwnLine() {
        QVERIFY2(described(*first).contains(kFirst.equation), qPrintable(described(*first)));
        QVERIFY2(described(*second).contains(kSecond.equation), qPrintable(described(*second)));
        for (const auto& [window, press] :
             {std::pair{first.get(), kFirst}, std::pair{second.get(), kSecond}}) {
            const QImage shown = panelPixels(*window);
            const QString words = described(*window);
            ShownForm1 alone;
            alone.click("Command1");
            alone.plot(press.k, press.b);
            QCOMPARE(described(alone), words);
            QVERIFY2(panelPixels(alone) == shown, press.equation);
        }
    }

    // A toggle of the picture's menu in one window changes that window alone.
    void aToggleStaysInItsWindow_data() {
        QTest::addColumn<QString>("item");
        for (const char* item : {"showGrid", "showTable", "contrastColours", "compareGraphs"})
            QTest::newRow(item) << QString(item);
    }
    void aToggleStaysInItsWindow() {
        QFETCH(QString, item);
        const QImage before = panelPixels(*first);
        const QString words = described(*second);
        const QImage other = panelPixels(*second);
        first->activate();
        first->pictureItem(item.toUtf8().constData())->trigger();
        // Each window presses «ЖМИ!» again for its own line.
        for (const auto& [window, press] :
             {std::pair{first.get(), kFirst}, std::pair{second.get(), kSecond}}) {
            window->activate();
            window->plot(press.k, press.b);
        }
        QVERIFY(panelPixels(*first) != before || first->widget("ValuesTable")->isVisible());
        QVERIFY(!second->pictureItem(item.toUtf8().constData())->isChecked());
        QCOMPARE(described(*second), words);
        QVERIFY(panelPixels(*second) == other);
        QVERIFY(!second->widget("ValuesTable")->isVisible());
    }

    // A point held by a click, or walked by the keys, on one panel leaves
    // the other without one.
    void aHeldPointStaysInItsWindow() {
        const QImage other = panelPixels(*second);
        first->activate();
        QWidget* panel = first->widget("Picture1_inside");
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, panel->rect().center());
        QVERIFY(first->controls.Readout.visible());
        QTest::keyClick(first->widget("Picture1"), Qt::Key_Right);
        QVERIFY(first->controls.Readout.visible());
        QVERIFY(!second->controls.Readout.visible());
        QVERIFY(panelPixels(*second) == other);
        second->activate();
        QTest::keyClick(second->widget("Picture1"), Qt::Key_Escape);
        QVERIFY(first->controls.Readout.visible());
    }

    // A window's zoom sets the size of its own tooltips, not of the other's.
    void aZoomStaysInItsWindow() {
        const double atDefault = tipPoints(*second);
        QVERIFY2(atDefault > 0, "no tooltip showed");
        first->form->setZoom(200);
        const double zoomed = QFontInfo(QApplication::font()).pointSizeF() * 2;
        QVERIFY2(std::abs(tipPoints(*first) - zoomed) <= 0.5, "the zoomed window's tooltip is not zoomed");
        QCOMPARE(tipPoints(*second), atDefault);
        QCOMPARE(second->form->zoom(), 100);
    }

private:
    std::unique_ptr<ShownForm1> first, second;
};

LINEPLOT_TEST_MAIN(TestTwoWindows)
#include "tst_two_windows.moc"
