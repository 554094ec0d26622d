// The window in-process: its layout, its four screen states reached through
// real mouse and keyboard events, its tab order and what a screen reader sees.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "tests/form_fixture.h"

namespace {

// The state tests look at these eight controls and no others. What is drawn or written inside the
// panel, such as Label1(2), is left out, so a change there does not disturb the expected lists.
const QStringList kWindowControls{"Text2",    "Command2", "Text1",  "Command1",
                                  "Picture1", "Label2",   "Label4", "Label3"};

// isVisible is true only when a control and all its parents are shown, so this gives what is on
// screen and not what was merely asked for. The result is sorted because the tests compare whole
// lists.
QStringList visibleWindowControls(const ShownForm1& shown) {
    QStringList visible;
    for (const QString& name : kWindowControls)
        if (shown.widget(name.toUtf8().constData())->isVisible()) visible << name;
    visible.sort();
    return visible;
}

// Lets a test write its expected names in any order. Both sides of a comparison go through the
// same sort, or equal sets would compare as different lists.
QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

}  // namespace

// Each test drives a real window through clicks and key presses and then reads its widgets. A
// failed QCOMPARE or QVERIFY returns from the test at once, so the later steps of a test can rely
// on the earlier checks. The slots ending in _data fill the table for the slot of the same name,
// which then runs once for each row.
class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and again before each data row, so every row starts from
    // the untouched first screen and the tests can run alone or in any order.
    void init() { shown = std::make_unique<ShownForm1>(); }
    // Runs after a failed test too, so the old window is gone before the next one is made.
    void cleanup() { shown.reset(); }

    void window() {
        QWidget* window = shown->form->window();
        QCOMPARE(window->windowTitle(), QString("Построение графика линейной функции"));
        // The state is a set of flags, so the maximized bit is tested by itself and other bits may
        // be set beside it.
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        QCOMPARE(window->objectName(), QString("Form1"));
    }

    void startsWithTheInvitationOnly() {
        QCOMPARE(visibleWindowControls(*shown), sorted({"Label2", "Command1"}));
        QCOMPARE(shown->widget<QLabel>("Label2")->text(), QString("Хочешь попробовать - жми на кнопку!"));
        QCOMPARE(shown->widget<QPushButton>("Command1")->text(), QString("y=kx+b"));
        // Both boxes are still hidden here, but their widgets already exist and can be read.
        QVERIFY(shown->widget<QLineEdit>("Text1")->text().isEmpty());
        QVERIFY(shown->widget<QLineEdit>("Text2")->text().isEmpty());
    }

    // Pixels are twips / 15; inside the panel they count from its inner corner.
    void geometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("Text2") << "Text2" << QRect(120, 184, 33, 27);
        QTest::newRow("Command2") << "Command2" << QRect(168, 168, 49, 25);
        QTest::newRow("Text1") << "Text1" << QRect(120, 144, 25, 27);
        QTest::newRow("Command1") << "Command1" << QRect(16, 64, 129, 57);
        QTest::newRow("Picture1") << "Picture1" << QRect(224, 0, 505, 345);
        QTest::newRow("Label2") << "Label2" << QRect(0, 0, 209, 49);
        QTest::newRow("Label4") << "Label4" << QRect(8, 184, 105, 33);
        QTest::newRow("Label3") << "Label3" << QRect(8, 144, 105, 33);
        QTest::newRow("Label1(5)") << "Label1(5)" << QRect(192, 328, 49, 17);
        QTest::newRow("Label1(3)") << "Label1(3)" << QRect(176, 0, 57, 17);
        QTest::newRow("Label1(1)") << "Label1(1)" << QRect(480, 144, 25, 17);
        QTest::newRow("Label1(2)") << "Label1(2)" << QRect(248, 152, 25, 17);
        QTest::newRow("Label1(4)") << "Label1(4)" << QRect(192, 72, 41, 17);
        QTest::newRow("Label1(0)") << "Label1(0)" << QRect(256, 0, 25, 17);
        QTest::newRow("Label1(6)") << "Label1(6)" << QRect(288, 184, 41, 17);
    }
    // The position is relative to the parent widget. Label1(2) at x 248 lies inside
    // Picture1_inside, which starts 1 pixel into the panel, so it is 249 pixels from the left edge
    // of Picture1.
    void geometry() {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        QCOMPARE(shown->widget(name.toUtf8().constData())->geometry(), pixels);
    }

    void panelInsideStartsAtItsInnerCorner() {
        QWidget* inside = shown->widget("Picture1_inside");
        QCOMPARE(inside->parentWidget(), shown->widget("Picture1"));
        // The border takes one pixel on each side: the panel is 505 by 345, which leaves 503 by
        // 343 inside.
        QCOMPARE(inside->geometry(), QRect(1, 1, 503, 343));
        QCOMPARE(shown->widget("Label1(2)")->parentWidget(), inside);
    }

    void lines_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRectF>("ends");  // x1, y1 as the corner, x2, y2 as the size
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("colour");
        // The name serves both as the tag of the row and as its first value. The coordinates stay
        // in the line's own units, not in pixels: an x of 7440 would be far outside a panel 503
        // pixels wide.
        auto row = [](const char* name, float x1, float y1, float x2, float y2, int width, QColor colour) {
            QTest::newRow(name) << name << QRectF(x1, y1, x2, y2) << width << colour;
        };
        row("Line7", 4440, 2400, 4440, 2640, 2, QColor(128, 64, 0));
        row("Line6", 3600, 5000, 3840, 5000, 2, QColor(0, 192, 0));
        row("Line4", 3600, 40, 3840, 40, 2, QColor(0, 192, 0));
        row("Line5", 3600, 1200, 3840, 1200, 2, QColor(0, 192, 0));
        row("Line3", 240, 4680, 7200, 240, 2, QColor(0, 0, 128));
        row("Line2", 0, 2505, 7440, 2505, 1, QColor(0, 0, 0));
        row("Line1", 3720, 0, 3720, 5040, 1, QColor(0, 0, 0));
    }
    void lines() {
        QFETCH(QString, name);
        QFETCH(QRectF, ends);
        QFETCH(int, width);
        QFETCH(QColor, colour);
        const auto& line = shown->form->get<runtime::Line>(name.toStdString());
        // The rectangle is just a holder for four numbers, packed the same way on both sides, so
        // its size is really the second end. Line3 runs upwards from 4680 to 240 and is stored
        // just so, without reordering.
        QCOMPARE(QRectF(line.x1(), line.y1(), line.x2(), line.y2()), ends);
        QCOMPARE(line.width(), width);
        const runtime::Rgb rgb = line.colour();
        QCOMPARE(QColor(rgb.red, rgb.green, rgb.blue), colour);
        QVERIFY(line.visible());
    }

    void buttonsAndLabelsShowTheirColours() {
        // The point is near the top left corner, inside the edge and above the centred caption, so
        // it shows the plain face of the button.
        QCOMPARE(shown->widget("Command1")->grab().toImage().pixelColor(20, 10), QColor(192, 255, 255));
        QWidget* label = shown->widget("Label1(3)");
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 192, 0));
        QCOMPARE(label->palette().color(QPalette::Window), QColor(255, 255, 255));
        // On the panel that white is a halo around the glyphs, not the whole box.
        QVERIFY(!label->autoFillBackground());
        // Label3 stands outside the panel and fills its whole box with its background colour,
        // unlike the labels on the panel.
        QVERIFY(shown->widget("Label3")->autoFillBackground());
    }

    // The number in a row's tag is the size in points, and the expected one is in pixels at 96 to
    // the inch, which is points times 4/3: 13.5 gives 18 and 9.75 gives 13.
    void fontsAreTheLayoutsSizesInPixels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("Label2 12 bold italic") << "Label2" << 16 << true << true;
        QTest::newRow("Label3 13.5") << "Label3" << 18 << false << false;
        QTest::newRow("Command1 18") << "Command1" << 24 << false << false;
        QTest::newRow("Command2 9.75 bold") << "Command2" << 13 << true << false;
        QTest::newRow("Text1 12") << "Text1" << 16 << false << false;
        QTest::newRow("Label1(6) 9.75 bold") << "Label1(6)" << 13 << true << false;
    }
    void fontsAreTheLayoutsSizesInPixels() {
        QFETCH(QString, name);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        shown->click("Command1");  // the boxes take their fonts once they are shown
        const QFont font = shown->widget(name.toUtf8().constData())->font();
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.italic(), italic);
        // QFontInfo tells which font the system really found, where the font itself would only
        // repeat the requested family. The test therefore needs Liberation Sans to be installed.
        QCOMPARE(QFontInfo(font).family(), QString("Liberation Sans"));
    }

    // Every caption reads whole in its box; the invitation breaks into two lines.
    void captionsFitTheirBoxes() {
        // This takes in the labels that are hidden at the start, since findChildren does not look
        // at visibility.
        for (QLabel* label : shown->form->window()->findChildren<QLabel*>()) {
            const QFontMetrics metrics(label->font());
            // With word wrap the text is broken to the width of the box, so a caption that is too
            // long shows up as too tall, and a single word that is too wide still sticks out
            // sideways.
            const QRect needed = metrics.boundingRect(
                label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, label->text());
            QVERIFY2(label->contentsRect().contains(needed), qPrintable(label->objectName()));
        }
        auto* invitation = shown->widget<QLabel>("Label2");
        const QFontMetrics metrics(invitation->font());
        // On one line the text is wider than the box, and the loop above has found that it fits
        // when wrapped, so it must break.
        QVERIFY(metrics.horizontalAdvance(invitation->text()) > invitation->width());
        for (const char* name : {"Command1", "Command2"}) {
            auto* button = shown->widget<QPushButton>(name);
            // Button captions are measured as one line, with more than 4 pixels to spare in the
            // width.
            QVERIFY(QFontMetrics(button->font()).horizontalAdvance(button->text()) < button->width() - 4);
        }
    }

    // The first of the four states is checked in startsWithTheInvitationOnly. The steps here build
    // on each other: the click reveals the boxes, text in Text2 brings Command2, and Command2
    // swaps Command1 for the panel.
    void theFourScreenStates() {
        shown->click("Command1");
        QCOMPARE(visibleWindowControls(*shown), sorted({"Command1", "Label3", "Label4", "Text1", "Text2"}));

        shown->type("Text2", "5");
        QCOMPARE(visibleWindowControls(*shown),
                 sorted({"Command1", "Label3", "Label4", "Text1", "Text2", "Command2"}));

        shown->type("Text1", "1");
        shown->click("Command2");
        QCOMPARE(visibleWindowControls(*shown),
                 sorted({"Label3", "Label4", "Text1", "Text2", "Command2", "Picture1"}));
    }

    void aSecondClickOfTheButtonChangesNothing() {
        shown->click("Command1");
        const QStringList once = visibleWindowControls(*shown);
        shown->click("Command1");
        QCOMPARE(visibleWindowControls(*shown), once);
    }

    void typingIntoTheBoxForKAloneNeverOffersThePlotButton() {
        shown->click("Command1");
        shown->type("Text1", "12,5");
        // Deleting a character changes the text as well, so both ways of editing Text1 are
        // covered.
        QTest::keyClick(shown->widget("Text1"), Qt::Key_Backspace);
        QVERIFY(!shown->widget("Command2")->isVisible());
        QTest::keyClick(shown->widget("Text2"), Qt::Key_Backspace);  // no change to an empty text
        QVERIFY(!shown->widget("Command2")->isVisible());
    }

    void deletingTheWholeTextOfBIsAChange() {
        shown->click("Command1");
        auto* text2 = shown->widget<QLineEdit>("Text2");
        {
            // The text is put in with signals blocked, so the form does not notice it and Command2
            // stays hidden. The block ends with the inner braces; if it lasted longer, the
            // deletion below would go unnoticed too.
            const QSignalBlocker quiet(text2);
            text2->setText("12");
        }
        QVERIFY(!shown->widget("Command2")->isVisible());
        text2->setFocus();
        // Selecting everything first makes the deletion a single change from "12" straight to an
        // empty text, so the button cannot owe its appearance to a half-deleted value.
        QTest::keyClick(text2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text2, Qt::Key_Delete);
        QVERIFY(text2->text().isEmpty());
        QVERIFY(shown->widget("Command2")->isVisible());
    }

    void focusStaysOnTheButtonThenTabFollowsTheTabIndices() {
        shown->click("Command1");
        // Also guards the lambda below, which uses the focused widget without a null check.
        QCOMPARE(QApplication::focusWidget(), shown->widget("Command1"));
        // Sends Tab to whichever widget has the focus and returns the name of the one that has it
        // afterwards, so successive calls walk along the chain.
        auto tab = [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return QApplication::focusWidget()->objectName();
        };
        QCOMPARE(tab(), QString("Text1"));
        QCOMPARE(tab(), QString("Text2"));
        // Command2 is still hidden and is skipped, so the round closes after three steps.
        QCOMPARE(tab(), QString("Command1"));

        shown->type("Text2", "3");
        // Starts the second round from the same button as the first, wherever typing left the
        // focus. Command2 is visible by now and comes between Text1 and Text2.
        shown->widget("Command1")->setFocus();
        QCOMPARE(tab(), QString("Text1"));
        QCOMPARE(tab(), QString("Command2"));
        QCOMPARE(tab(), QString("Text2"));
        QCOMPARE(tab(), QString("Command1"));
    }

    void labelsNeverTakeFocus() {
        for (QLabel* label : shown->form->window()->findChildren<QLabel*>())
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }

    void aScreenReaderSeesEveryVisibleControl_data() {
        QTest::addColumn<QString>("name");
        // Roles are kept as int, a type that a test column can hold without being registered.
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<bool>("visible");  // after the first graph
        QTest::newRow("Command1, gone") << "Command1" << int(QAccessible::Button) << "y=kx+b" << false;
        QTest::newRow("Command2") << "Command2" << int(QAccessible::Button) << "ЖМИ!" << true;
        QTest::newRow("Text1") << "Text1" << int(QAccessible::EditableText) << "введите k" << true;
        QTest::newRow("Text2") << "Text2" << int(QAccessible::EditableText) << "введите b" << true;
        QTest::newRow("Label3") << "Label3" << int(QAccessible::StaticText) << "введите k" << true;
        QTest::newRow("Label4") << "Label4" << int(QAccessible::StaticText) << "введите b" << true;
        QTest::newRow("Label2, gone")
            << "Label2" << int(QAccessible::StaticText) << "Хочешь попробовать - жми на кнопку!" << false;
        QTest::newRow("Picture1") << "Picture1" << int(QAccessible::Graphic) << "График" << true;
    }
    void aScreenReaderSeesEveryVisibleControl() {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, spoken);
        QFETCH(bool, visible);
        // Text1 stays empty on this path, and the Picture1 row expects the panel to be visible all
        // the same.
        shown->click("Command1");
        shown->type("Text2", "5");
        shown->click("Command2");
        QWidget* widget = shown->widget(name.toUtf8().constData());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QCOMPARE(int(accessible->role()), role);
        // The edit boxes are expected to speak the captions of the labels beside them, as they
        // have no caption of their own. The two controls that are gone must keep their role and
        // name.
        QCOMPARE(accessible->text(QAccessible::Name), spoken);
        // The negation turns the one-bit flag into a bool, so both sides of QCOMPARE have the same
        // type.
        QCOMPARE(!accessible->state().invisible, visible);
    }

    // Tests and accessibility tools find every control of the table by its name.
    void everyControlCarriesItsNameAsObjectName() {
        const QStringList names{
            "Text2",         "Command2",      "Text1",         "Command1",      "Picture1",
            "Label2",        "Label4",        "Label3",        "Label1(0)",     "Label1(1)",
            "Label1(2)",     "Label1(3)",     "Label1(4)",     "Label1(5)",     "Label1(6)",
            "AxisNumber(0)", "AxisNumber(1)", "AxisNumber(2)", "AxisNumber(3)", "AxisNumber(4)",
            "AxisNumber(5)", "AxisNumber(6)", "AxisNumber(7)", "Readout",       "Legend(0)",
            "Legend(1)",     "Legend(2)",     "Legend(3)",     "Legend(4)",     "Legend(5)",
            "Crossing(0)",   "Crossing(1)",   "Crossing(2)",   "Crossing(3)",   "Crossing(4)",
            "Notes",         "ValuesTable"};
        // Exactly one match means that a name is neither missing nor used twice. The search goes
        // down through all levels, so it reaches the controls inside the panel.
        for (const QString& name : names)
            QCOMPARE(shown->form->window()->findChildren<QWidget*>(name).size(), 1);
        // Lines are controls of the form without a widget behind them, so findChildren cannot find
        // them and they are looked up through the form.
        for (const char* name : {"Line1", "Line2", "Line3", "Line4", "Line5", "Line6", "Line7"})
            QVERIFY(shown->form->get<runtime::Line>(name).widget() == nullptr);
        // The 37 names above and the 7 lines make 44. A control added to the form has to be added
        // to the lists and to this number.
        QCOMPARE(shown->form->controls().size(), std::size_t(44));
    }

private:
    // Holds a window only between init and cleanup.
    std::unique_ptr<ShownForm1> shown;
};

LINEPLOT_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
