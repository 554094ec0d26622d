// What an entry box says about its text after a press of "ЖМИ!": the mark a
// pupil sees, the tooltip, what a screen reader is told, and when it goes.
#include <QAccessible>
#include <QLineEdit>
#include <QtTest>

#include "form_fixture.h"

namespace {

// The mark's frame is drawn in this colour and nothing else in a box is.
const QColor kMark(255, 128, 0);

int markPixels(QWidget* box) {
    const QImage image = box->grab().toImage();
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == kMark) ++found;
    return found;
}

QString spokenDescription(QWidget* box) {
    return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
}

}  // namespace

class TestBoxNotes : public QObject {
    Q_OBJECT

private slots:
    void init() {
        shown = std::make_unique<ShownForm1>();
        shown->click("Command1");
        shown->type("Text2", "0");  // offers "ЖМИ!"
    }
    void cleanup() { shown.reset(); }

    void aBoxSaysWhenItsTextIsNotWhollyANumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("note");
        QTest::newRow("2x") << "2x"
                            << "Прочитано как 2; «x» — не часть числа.";
        QTest::newRow("abc") << "abc"
                             << "Здесь нет числа, взято 0.";
        QTest::newRow("2ю5") << "2ю5"
                             << "Прочитано как 2,5 («ю» принято за запятую).";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks") << "   "
                                << "";
        QTest::newRow("2,5") << "2,5"
                             << "";
        QTest::newRow("1/2") << "1/2"
                             << "";
    }
    void aBoxSaysWhenItsTextIsNotWhollyANumber() {
        QFETCH(QString, text);
        QFETCH(QString, note);
        for (const char* name : {"Text1", "Text2"}) {
            enter(name, text);
            enter(name == QByteArray("Text1") ? "Text2" : "Text1", "1");
            shown->pressExpectingGraph();
            QWidget* box = shown->widget(name);
            QCOMPARE(box->toolTip(), note);
            QCOMPARE(spokenDescription(box), note);
            if (note.isEmpty())
                QCOMPARE(markPixels(box), 0);
            else
                QVERIFY2(markPixels(box) >= 2 * (box->width() + box->height()), name);
        }
    }

    void theMarkGoesOnTheNextChangeOfThatBoxAlone() {
        enter("Text1", "2x");
        enter("Text2", "abc");
        shown->pressExpectingGraph();
        QVERIFY(markPixels(shown->widget("Text1")) > 0);
        QVERIFY(markPixels(shown->widget("Text2")) > 0);

        QTest::keyClick(shown->widget("Text1"), Qt::Key_Backspace);
        QCOMPARE(markPixels(shown->widget("Text1")), 0);
        QCOMPARE(shown->widget("Text1")->toolTip(), QString());
        QCOMPARE(spokenDescription(shown->widget("Text1")), QString());
        QVERIFY(markPixels(shown->widget("Text2")) > 0);
        QCOMPARE(shown->widget("Text2")->toolTip(), QString("Здесь нет числа, взято 0."));

        // Typing on gives no mark either, until the next press.
        shown->type("Text2", "5");
        QCOMPARE(markPixels(shown->widget("Text2")), 0);
        shown->pressExpectingGraph();
        QCOMPARE(shown->widget("Text2")->toolTip(), QString("Здесь нет числа, взято 0."));
        QCOMPARE(markPixels(shown->widget("Text1")), 0);
    }

    // A press that ends in a message changes nothing, the notes included.
    void aDivisionByZeroIsToldAndLeavesTheNotesAsTheyWere() {
        enter("Text1", "1");
        enter("Text2", "5x");
        shown->pressExpectingGraph();
        const QImage marked = shown->widget("Text2")->grab().toImage();

        enter("Text1", "1/0");
        QCOMPARE(shown->pressExpectingMessage(),
                 QString("Построение графика линейной функции|На ноль делить нельзя."));
        QCOMPARE(shown->widget("Text2")->grab().toImage(), marked);
        QCOMPARE(shown->widget("Text2")->toolTip(), QString("Прочитано как 5; «x» — не часть числа."));
        QCOMPARE(shown->widget("Text1")->toolTip(), QString());
    }

private:
    void enter(const char* name, const QString& text) {
        shown->widget<QLineEdit>(name)->clear();
        shown->type(name, text);
    }

    std::unique_ptr<ShownForm1> shown;
};

LINEPLOT_TEST_MAIN(TestBoxNotes)
#include "tst_box_notes.moc"
