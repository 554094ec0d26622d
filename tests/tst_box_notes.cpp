// What an entry box says about its text after a press of "ЖМИ!": the mark a
// pupil sees, the tooltip, what a screen reader is told, and when it goes.
#include <QAccessible>
#include <QLineEdit>
#include <QtTest>

#include "form_fixture.h"

namespace {

// The mark's frame is drawn in this colour and nothing else in a box is.
const QColor kMark(255, 128, 0);

// Grabs the box as it would be painted and counts pixels that equal kMark exactly, so a blended
// shade at an anti-aliased edge does not count.
int markPixels(QWidget* box) {
    const QImage image = box->grab().toImage();
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == kMark) ++found;
    return found;
}

// Asks the accessibility interface rather than the widget's own property, so the check covers what
// a screen reader would receive.
QString spokenDescription(QWidget* box) {
    return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
}

}  // namespace

class TestBoxNotes : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row as well as each plain test, so no row sees text or
    // marks left by another.
    void init() {
        shown = std::make_unique<ShownForm1>();
        shown->click("Command1");
        shown->type("Text2", "0");  // offers "ЖМИ!"
    }
    void cleanup() { shown.reset(); }

    // Blank text and a fraction are not faults: they expect an empty note, which the test below
    // also reads as no mark.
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
    // Runs the row against both boxes on one form. The box not under test gets "1", which on the
    // second pass also replaces the row's text left in Text1.
    void aBoxSaysWhenItsTextIsNotWhollyANumber() {
        QFETCH(QString, text);
        QFETCH(QString, note);
        for (const char* name : {"Text1", "Text2"}) {
            enter(name, text);
            // The QByteArray makes this a comparison of characters; two bare pointers would
            // compare addresses.
            enter(name == QByteArray("Text1") ? "Text2" : "Text1", "1");
            shown->pressExpectingGraph();
            QWidget* box = shown->widget(name);
            QCOMPARE(box->toolTip(), note);
            QCOMPARE(spokenDescription(box), note);
            // A ring one pixel thick has 2 * (width + height) - 4 pixels, 236 for a box of 100 by
            // 20, while 240 are asked for. A thin outline therefore fails, as does a frame with a
            // side missing.
            if (note.isEmpty())
                QCOMPARE(markPixels(box), 0);
            else
                QVERIFY2(markPixels(box) >= 2 * (box->width() + box->height()), name);
        }
    }

    // Both boxes are marked by one press, so that a change in Text1 can be seen to leave the note
    // of Text2 alone.
    void theMarkGoesOnTheNextChangeOfThatBoxAlone() {
        enter("Text1", "2x");
        enter("Text2", "abc");
        shown->pressExpectingGraph();
        QVERIFY(markPixels(shown->widget("Text1")) > 0);
        QVERIFY(markPixels(shown->widget("Text2")) > 0);

        // A real key event, so the note has to go through the same path as a pupil's edit.
        QTest::keyClick(shown->widget("Text1"), Qt::Key_Backspace);
        QCOMPARE(markPixels(shown->widget("Text1")), 0);
        QCOMPARE(shown->widget("Text1")->toolTip(), QString());
        QCOMPARE(spokenDescription(shown->widget("Text1")), QString());
        QVERIFY(markPixels(shown->widget("Text2")) > 0);
        QCOMPARE(shown->widget("Text2")->toolTip(), QString("Здесь нет числа, взято 0."));

        // Typing on gives no mark either, until the next press.
        shown->type("Text2", "5");
        QCOMPARE(markPixels(shown->widget("Text2")), 0);
        // Text2 still begins with letters, so its old note returns; Text1 has been edited since
        // its mark went and must stay clear.
        shown->pressExpectingGraph();
        QCOMPARE(shown->widget("Text2")->toolTip(), QString("Здесь нет числа, взято 0."));
        QCOMPARE(markPixels(shown->widget("Text1")), 0);
    }

    // A press that ends in a message marks the box whose text it is about with
    // that message, and leaves the other box as it was.
    void aRefusedPressMarksTheBoxAtFault_data() {
        // The last two kinds of row differ: 1e400 does not fit a double at all, while 1,7e308 does
        // (the limit is near 1.8e308) and is refused all the same.
        QTest::addColumn<QString>("faulty");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const char* byZero = "На ноль делить нельзя.";
        const char* tooLarge = "Слишком большое число. Введите k и b поменьше.";
        const struct {
            const char *row, *faulty, *text, *message;
        } refusals[] = {
            {"k over zero", "Text1", "1/0", byZero},
            {"k beyond double", "Text1", "1e400", tooLarge},
            {"b zero over zero", "Text2", "0/0", byZero},
            {"b beyond every range", "Text2", "1,7e308", tooLarge},
        };
        for (const auto& refusal : refusals)
            QTest::newRow(refusal.row)
                << QString(refusal.faulty) << QString(refusal.text) << QString::fromUtf8(refusal.message);
    }
    void aRefusedPressMarksTheBoxAtFault() {
        QFETCH(QString, faulty);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const QByteArray faultyName = faulty.toUtf8();
        const char* otherName = faulty == "Text1" ? "Text2" : "Text1";
        // A successful press first gives the boxes a state to keep. When Text2 is at fault, the
        // other box carries the mark for "2x"; when Text1 is at fault, the other box has none.
        enter("Text1", "2x");
        enter("Text2", "5");
        shown->pressExpectingGraph();
        enter(faultyName.constData(), text);
        QWidget* box = shown->widget(faultyName.constData());
        QWidget* other = shown->widget(otherName);
        // Taken after the faulty text is entered and before the press, so a difference found later
        // can come from the refused press alone.
        const QImage otherBefore = other->grab().toImage();
        const QString otherNote = other->toolTip();

        // The helper's result is compared as the message's title and text joined by a bar.
        QCOMPARE(shown->pressExpectingMessage(), "Построение графика линейной функции|" + message);
        QCOMPARE(box->toolTip(), message);
        QCOMPARE(spokenDescription(box), message);
        QVERIFY2(markPixels(box) >= 2 * (box->width() + box->height()), faultyName.constData());
        QCOMPARE(other->grab().toImage(), otherBefore);
        QCOMPARE(other->toolTip(), otherNote);

        // The mark goes with the next change of the text, as every note does.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(markPixels(box), 0);
        QCOMPARE(box->toolTip(), QString());
    }

private:
    // Clears first, so the box ends up with the given text alone; an empty text leaves it empty.
    void enter(const char* name, const QString& text) {
        shown->widget<QLineEdit>(name)->clear();
        shown->type(name, text);
    }

    std::unique_ptr<ShownForm1> shown;
};

LINEPLOT_TEST_MAIN(TestBoxNotes)
#include "tst_box_notes.moc"
