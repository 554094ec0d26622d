// The line heard, in the window: Space on the panel and «Прослушать график»
// (Ctrl+L) with no sound device at all, which a message tells, and the
// point's steps, whose tones are then left out. The sound itself is the
// window test's, recorded off a real sound server (tests/x11/test_sound.py).
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "app/sound_commands.h"
#include "tests/form_fixture.h"

class TestLineSoundWindow : public QObject {
    Q_OBJECT

private slots:
    // No sound server answers there: the tests have no sound device,
    // whatever this machine has.
    void initTestCase() {
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(QDir::temp().filePath("lineplot-no-pulse.sock")));
    }
    void init() { shown = std::make_unique<ShownForm1>(); }
    void cleanup() { shown.reset(); }

    void withoutADeviceAMessageSaysSo_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Space on the panel") << "space";
        QTest::newRow("Ctrl+L") << "ctrl+l";
        QTest::newRow("the menu's item") << "item";
    }
    void withoutADeviceAMessageSaysSo() {
        QFETCH(QString, how);
        shown->plot("1", "0");
        const QString description = QString::fromStdString(shown->controls.Picture1.description());
        const QString said = messageAfter([&] {
            if (how == "space") {
                shown->widget("Picture1")->setFocus();
                QTest::keyClick(shown->widget("Picture1"), Qt::Key_Space);
            } else if (how == "ctrl+l") {
                QTest::keyClick(shown->widget("Text1"), Qt::Key_L, Qt::ControlModifier);
            } else {
                shown->pictureItem("listenToGraph")->trigger();
            }
        });
        QCOMPARE(said, QStringLiteral(
                           "Построение графика линейной функции|Звук недоступен: нет устройства вывода."));
        // Nothing else changed.
        QVERIFY(shown->widget("Picture1")->isVisible());
        QCOMPARE(QString::fromStdString(shown->controls.Picture1.description()), description);
    }

    // The steps of the point are many, and the screen reader tells each: with
    // no device their tones are left out, and no message stops the walk.
    void theStepsOfThePointWalkOnSilently() {
        shown->plot("1", "0");
        QWidget* panel = shown->widget("Picture1");
        panel->setFocus();
        QCOMPARE(messageAfter([&] { QTest::keyClick(panel, Qt::Key_Home); }), QString());
        for (int step = 0; step < 3; ++step)
            QCOMPARE(messageAfter([&] { QTest::keyClick(panel, Qt::Key_Right); }), QString());
        QCOMPARE(shown->controls.Readout.caption(), std::string("(0,3; 0,3)"));
    }

    // Space before the first graph, on a hidden panel, does nothing.
    void nothingSoundsBeforeTheFirstGraph() {
        QCOMPARE(
            messageAfter([&] { QTest::keyClick(shown->widget("Command1"), Qt::Key_L, Qt::ControlModifier); }),
            QString());
    }

private:
    // "title|text" of the message box that act opened, which is then closed;
    // empty when none opened. The sound module tries the sound on a thread of
    // its own, and a message comes once it has given up.
    QString messageAfter(const std::function<void()>& act) const {
        QString seen;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->windowTitle() + "|" + box->text();
                box->buttons().constFirst()->click();
            }
        });
        closer.start();
        act();
        if (!QTest::qWaitFor([] { return !app::soundPlaying(); }, 10000)) return "the sound still starts";
        QCoreApplication::processEvents();
        return seen;
    }

    std::unique_ptr<ShownForm1> shown;
};

LINEPLOT_TEST_MAIN(TestLineSoundWindow)
#include "tst_line_sound_window.moc"
