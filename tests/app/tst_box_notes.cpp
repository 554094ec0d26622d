// What an entry box says about its text after a press of "ЖМИ!": the mark a
// pupil sees, the tooltip, what a screen reader is told, and when it goes.
#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>
#include <QtTest>

#include "tests/form_fixture.h"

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

QWidget* shownToolTipLabel() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible()) return window;
    return nullptr;
}

// The tooltip that the mouse resting on the box brings up.
QWidget* restOn(QWidget* box) {
    const QPoint inside = box->rect().center();
    QHelpEvent rest(QEvent::ToolTip, inside, box->mapToGlobal(inside));
    QApplication::sendEvent(box, &rest);
    return shownToolTipLabel();
}

// The text of the box's tooltip as its label shows it (which is what the
// label tells a screen reader); empty when none comes up.
QString shownToolTip(QWidget* box) {
    QWidget* tip = restOn(box);
    QString shown = tip ? QAccessible::queryAccessibleInterface(tip)->text(QAccessible::Name) : QString();
    QToolTip::hideText();
    return shown;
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

    // A paste brings in what no key types: control characters, invisible
    // spaces and marks, text that looks like HTML. The note is read to the
    // pupil as the tooltip shows it, and the number is the one the box shows.
    void aPastedTextIsToldAsTheBoxShowsIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("equation");  // with the text as k and 1 as b

        const auto row = [](const char* name, const QString& text, const QString& note,
                            const QString& equation) { QTest::newRow(name) << text << note << equation; };
        row("NUL", QString::fromUtf8("5\0 3", 4), "Прочитано как 5; «␀ 3» — не часть числа.", "y = 5x + 1");
        row("escape", "5 \u001B[0m", "Прочитано как 5; «␛[0m» — не часть числа.", "y = 5x + 1");
        row("a tag", "5<b>x</b>", "Прочитано как 5; «<b>x</b>» — не часть числа.", "y = 5x + 1");
        row("a tag and spaces", "5<i>a   b</i>", "Прочитано как 5; «<i>a   b</i>» — не часть числа.",
            "y = 5x + 1");
        row("an entity", "5&lt;", "Прочитано как 5; «&lt;» — не часть числа.", "y = 5x + 1");
        row("en dash", "\u20133", "", "y = -3x + 1");
        row("en dash, then letters", "\u20133x", "Прочитано как -3; «x» — не часть числа.", "y = -3x + 1");
        const std::pair<const char*, QString> blanks[] = {
            {"en space", "\u2002"},
            {"em space", "\u2003"},
            {"figure space", "\u2007"},
            {"ideographic space", "\u3000"},
            {"zero-width space", "\u200B"},
            {"RLM", "\u200F"},
            {"ALM", "\u061C"},
            {"all of them", "\u2002\u2003\u2007\u3000\u200B\u200F\u061C"}};
        for (const auto& [name, blank] : blanks) {
            QTest::addRow("%s before", name) << blank + "5" << QString() << "y = 5x + 1";
            QTest::addRow("%s after", name) << "5" + blank << QString() << "y = 5x + 1";
        }
        row("figure space groups", "1\u2007000", "", "y = 1000x + 1");
        // A control that turns the text round ends the number before it.
        row("RLO before", "\u202E3/1", "Здесь нет числа, взято 0; «⟨U+202E⟩3/1» — не число.", "y = 1");
        row("RLO around", "\u202E1,5\u202C", "Здесь нет числа, взято 0; «⟨U+202E⟩1,5⟨U+202C⟩» — не число.",
            "y = 1");
        row("RLO inside", "2\u202E/3", "Прочитано как 2; «⟨U+202E⟩/3» — не часть числа.", "y = 2x + 1");
        row("RLO after", "5\u202E", "Прочитано как 5; «⟨U+202E⟩» — не часть числа.", "y = 5x + 1");
        row("FSI after", "5\u2068", "Прочитано как 5; «⟨U+2068⟩» — не часть числа.", "y = 5x + 1");
        row("too small", "1e-400", "Прочитано как 0: число слишком мало.", "y = 1");
    }
    void aPastedTextIsToldAsTheBoxShowsIt() {
        QFETCH(QString, text);
        QFETCH(QString, note);
        QFETCH(QString, equation);
        for (const char* name : {"Text1", "Text2"}) {
            const bool asK = name == QByteArray("Text1");
            QLineEdit* box = paste(name, text);
            QCOMPARE(box->text(), text);
            enter(asK ? "Text2" : "Text1", "1");
            shown->pressExpectingGraph();
            QCOMPARE(spokenDescription(box), note);
            QCOMPARE(shownToolTip(box), note);
            if (asK) {
                const QString told = QAccessible::queryAccessibleInterface(shown->widget("Picture1"))
                                         ->text(QAccessible::Description);
                QVERIFY2(told.startsWith("Прямая " + equation + " ") || told == "Прямая совпадает с осью X.",
                         qPrintable(told));
            }
        }
    }

    // A control that turns the writing direction round shows where it stands
    // in the rest, and turns neither the rest nor the words after it round:
    // the tooltip looks as that of the same note typed in the order seen.
    void aControlInTheRestTurnsNothingRound() {
        QLineEdit* box = paste("Text1", "5 ab\u202Ecd");
        enter("Text2", "1");
        shown->pressExpectingGraph();
        QWidget* tip = restOn(box);
        QVERIFY(tip);
        const QImage shownTip = tip->grab().toImage();
        QToolTip::hideText();

        QToolTip::showText(box->mapToGlobal(box->rect().center()),
                           "Прочитано как 5; «ab⟨U+202E⟩cd» — не часть числа.", box);
        QWidget* seen = shownToolTipLabel();
        QVERIFY(seen);
        const QImage expected = seen->grab().toImage();
        QToolTip::hideText();
        QCOMPARE(shownTip, expected);
    }

    // The box shows U+202E «3/1» as «1/3»; the panel draws neither, but the
    // line of k = 0 that the note tells of, the mark shown in its place.
    void anOverridePastedBeforeANumberDrawsWhatTheNoteSays() {
        const auto panel = [this] { return shown->widget("Picture1_inside")->grab().toImage(); };
        enter("Text1", "3/1");
        enter("Text2", "1");
        shown->pressExpectingGraph();
        const QImage threeX = panel();
        enter("Text1", "0");
        shown->pressExpectingGraph();
        const QImage level = panel();
        QVERIFY(threeX != level);

        QLineEdit* box = paste("Text1", "\u202E3/1");
        QCOMPARE(box->text(), QString("\u202E3/1"));
        shown->pressExpectingGraph();
        QCOMPARE(panel(), level);
        const QString note = "Здесь нет числа, взято 0; «⟨U+202E⟩3/1» — не число.";
        QCOMPARE(shownToolTip(box), note);
        QCOMPARE(spokenDescription(box), note);
        QVERIFY(markPixels(box) >= 2 * (box->width() + box->height()));
        QCOMPARE(shown->widget<QLabel>("Notes")->text(), "k: " + note);
    }

    void aDivisionByAPartTooSmallIsToldSo_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("both parts too small") << "1e-400/1e-400";
        QTest::newRow("zero over a part too small") << "0/1e-400";
    }
    void aDivisionByAPartTooSmallIsToldSo() {
        QFETCH(QString, text);
        enter("Text1", text);
        enter("Text2", "1");
        QCOMPARE(shown->pressExpectingMessage(),
                 QString("Построение графика линейной функции|На ноль делить нельзя."));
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

    // A press that ends in a message marks the box whose text it is about with
    // that message, and leaves the other box as it was.
    void aRefusedPressMarksTheBoxAtFault_data() {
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
        enter("Text1", "2x");
        enter("Text2", "5");
        shown->pressExpectingGraph();
        enter(faultyName.constData(), text);
        QWidget* box = shown->widget(faultyName.constData());
        QWidget* other = shown->widget(otherName);
        const QImage otherBefore = other->grab().toImage();
        const QString otherNote = other->toolTip();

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

    // A paste is read whole up to a million characters; a longer one is
    // refused with a note, and the box keeps what it had.
    // While a box has a note, the note stands in plain sight under the boxes
    // too, «k: » or «b: » before it; with none, nothing is there, and the
    // window under the boxes is as it was before any note.
    void theNotesStandUnderTheBoxesWhileTheyHold_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("line");
        QTest::newRow("k's") << "2x"
                             << "1"
                             << "k: Прочитано как 2; «x» — не часть числа.";
        QTest::newRow("b's") << "1"
                             << "2ю5"
                             << "b: Прочитано как 2,5 («ю» принято за запятую).";
        QTest::newRow("both") << "abc"
                              << "2x"
                              << "k: Здесь нет числа, взято 0.\nb: Прочитано как 2; «x» — не часть числа.";
        // Words that look like HTML are shown as typed.
        QTest::newRow("text like HTML") << "2<b>x</b>"
                                        << "1"
                                        << "k: Прочитано как 2; «<b>x</b>» — не часть числа.";
        QTest::newRow("none") << "1/2"
                              << "3"
                              << "";
    }
    void theNotesStandUnderTheBoxesWhileTheyHold() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(QString, line);
        QWidget* window = shown->form->window();
        const QRect under(0, shown->widget("Text2")->geometry().bottom() + 1, shown->widget("Picture1")->x(),
                          120);
        const QImage before = window->grab(under).toImage();
        enter("Text1", k);
        enter("Text2", b);
        shown->pressExpectingGraph();
        auto* notes = shown->widget<QLabel>("Notes");
        QCOMPARE(notes->isVisible(), !line.isEmpty());
        if (line.isEmpty()) {
            QCOMPARE(window->grab(under).toImage(), before);
            return;
        }
        QCOMPARE(notes->text(), line);
        QCOMPARE(notes->textFormat(), Qt::PlainText);
        QVERIFY(notes->geometry().top() > shown->widget("Text2")->geometry().bottom());
        QVERIFY(notes->geometry().right() < shown->widget("Picture1")->x());
        // Dark text where there was none, one line of it a note at least.
        const QImage shownNotes = window->grab(under).toImage();
        int dark = 0;
        for (int y = 0; y < shownNotes.height(); ++y)
            for (int x = 0; x < shownNotes.width(); ++x)
                if (qGray(shownNotes.pixel(x, y)) < 100) ++dark;
        QVERIFY2(dark > 100 * line.count('\n') + 100, qPrintable(QString::number(dark)));
        // A change of a box takes its note away, and the line with it once none is left.
        QTest::keyClick(shown->widget("Text1"), Qt::Key_End);
        QTest::keyClick(shown->widget("Text1"), Qt::Key_Backspace);
        QCOMPARE(notes->text().contains("k: "), false);
        QTest::keyClick(shown->widget("Text2"), Qt::Key_End);
        QTest::keyClick(shown->widget("Text2"), Qt::Key_Backspace);
        QVERIFY(!notes->isVisible());
        QCOMPARE(window->grab(under).toImage(), before);
    }

    // A note the box puts there itself, refusing a paste too long, stands
    // there too.
    void theRefusalOfAPasteTooLongStandsUnderTheBoxes() {
        auto* box = shown->widget<QLineEdit>("Text1");
        box->setFocus();
        QGuiApplication::clipboard()->setText(QString(1000001, '1'));
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(shown->widget<QLabel>("Notes")->text(),
                 QStringLiteral("k: Текст слишком длинный: не больше 1 000 000 знаков."));
        QVERIFY(shown->widget("Notes")->isVisible());
    }

    // The boxes are 25 and 33 pixels wide: a text typed to its end shows its
    // end. Once the focus leaves, by Tab, a click elsewhere or a press of
    // «ЖМИ!», the box looks as it does with its text scrolled to the start;
    // a menu over the box leaves it as it was.
    void aBoxShowsTheStartOfItsTextOnceTheFocusLeaves_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("leaving");
        QTest::newRow("k, Tab") << "Text1"
                                << "-2/3"
                                << "tab";
        QTest::newRow("b, a click on ЖМИ!") << "Text2"
                                            << "-0,125"
                                            << "press";
        QTest::newRow("k, a long decimal, a click on the other box") << "Text1"
                                                                     << "0,333333"
                                                                     << "click";
    }
    void aBoxShowsTheStartOfItsTextOnceTheFocusLeaves() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, leaving);
        const QByteArray name = box.toUtf8();
        auto* edit = shown->widget<QLineEdit>(name.constData());
        shown->widget("Command1")->setFocus();
        const QImage fresh = [&] {
            edit->setText(text);
            edit->home(false);
            return edit->grab().toImage();
        }();
        edit->clear();
        edit->setFocus();
        shown->type(name.constData(), text);
        if (leaving == "tab")
            QTest::keyClick(edit, Qt::Key_Tab);
        else if (leaving == "press")
            shown->click("Command2");
        else
            shown->click(box == "Text1" ? "Text2" : "Text1");
        QVERIFY(!edit->hasFocus());
        QCOMPARE(edit->grab().toImage(), fresh);

        // A menu over the box, and back.
        edit->setFocus();
        edit->end(false);
        const QImage atTheEnd = edit->grab().toImage();
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(edit, &popup);
        QCOMPARE(edit->cursorPosition(), int(text.size()));
        QFocusEvent back(QEvent::FocusIn, Qt::PopupFocusReason);
        QApplication::sendEvent(edit, &back);
        QCOMPARE(edit->grab().toImage(), atTheEnd);
    }

    void aPasteTooLongIsRefusedWithANote_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("replacing");  // the box's text selected, as after a click and Ctrl+A
        QTest::addColumn<bool>("byMenu");     // «Вставить» of the box's menu rather than Ctrl+V
        QTest::addColumn<bool>("taken");
        const QString million(1000000, '1');
        QTest::newRow("a million characters") << million << true << false << true;
        QTest::newRow("a million and one") << million + "1" << true << false << false;
        QTest::newRow("a million after the text there") << million << false << false << false;
        QTest::newRow("a million, the last outside the BMP")
            << QString(999999, '1') + QString::fromUcs4(U"\U0001D7CF") << true << false << true;
        QTest::newRow("ten million") << QString(10000000, '1') << true << false << false;
        QTest::newRow("a million by the menu") << million << true << true << true;
        QTest::newRow("ten million by the menu") << QString(10000000, '1') << true << true << false;
    }
    void aPasteTooLongIsRefusedWithANote() {
        QFETCH(QString, pasted);
        QFETCH(bool, replacing);
        QFETCH(bool, byMenu);
        QFETCH(bool, taken);
        auto* box = shown->widget<QLineEdit>("Text2");
        box->setFocus();
        if (replacing) box->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        if (byMenu)
            pasteByMenu(box);
        else
            QTest::keySequence(box, QKeySequence::Paste);
        if (taken) {
            QVERIFY(box->text() == pasted);
            QCOMPARE(box->toolTip(), QString());
            QCOMPARE(markPixels(box), 0);
            return;
        }
        const QString note = "Текст слишком длинный: не больше 1 000 000 знаков.";
        QCOMPARE(box->text(), QString("0"));
        QCOMPARE(box->toolTip(), note);
        QCOMPARE(spokenDescription(box), note);
        QVERIFY(markPixels(box) >= 2 * (box->width() + box->height()));
        // The refusal leaves the selection and the undo as they were: Ctrl+Z
        // takes back the 0 typed before.
        QCOMPARE(box->hasSelectedText(), replacing);
        QTest::keySequence(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString());
    }

    // Typing at the limit is refused too, with the same note.
    void aKeyTypedAtTheLimitIsRefusedWithTheNote() {
        auto* box = shown->widget<QLineEdit>("Text2");
        box->setFocus();
        box->selectAll();
        const QString million(1000000, '1');
        QGuiApplication::clipboard()->setText(million);
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(box->text().size(), million.size());
        QTest::keyClick(box, Qt::Key_5);
        QVERIFY(box->text() == million);
        QCOMPARE(box->toolTip(), QString("Текст слишком длинный: не больше 1 000 000 знаков."));
        QVERIFY(markPixels(box) > 0);
    }

private:
    // The box's menu opened as the Menu key opens it, and its «Вставить» chosen.
    static void pasteByMenu(QWidget* box) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QString pasteWords = QCoreApplication::translate("QLineEdit", "&Paste");
        const QList<QAction*> items = menu->actions();
        const auto pasting = std::find_if(items.begin(), items.end(),
                                          [&](QAction* item) { return item->text().startsWith(pasteWords); });
        QVERIFY(pasting != items.end());
        (*pasting)->trigger();
        menu->close();
    }

    void enter(const char* name, const QString& text) {
        shown->widget<QLineEdit>(name)->clear();
        shown->type(name, text);
    }

    // The text in place of the box's own, pasted from the clipboard.
    QLineEdit* paste(const char* name, const QString& text) {
        auto* box = shown->widget<QLineEdit>(name);
        box->clear();
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
        return box;
    }

    std::unique_ptr<ShownForm1> shown;
};

LINEPLOT_TEST_MAIN(TestBoxNotes)
#include "tst_box_notes.moc"
