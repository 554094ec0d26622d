// The numbers of a line as the words tell them: the description, and the
// equation that names a saved picture, against the picture's own equation.
#include "plot/graph.h"
#include "tests/plot/caption_model.h"

#include <QtTest>

#include <optional>

namespace {

// The graph's texts are UTF-8, which matters for «≈» and the Russian words.
QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Each test feeds k and b as typed text and compares the texts of the resulting graph. The first
// goes through caption_model and checks all three texts; the second calls computeGraph and checks
// only the equation in words, over many ways of typing a number.
class TestWords : public QObject {
    Q_OBJECT

private slots:
    // A number typed is told as typed, another by its value to six digits,
    // «≈» before it when rounded; the picture keeps the panel's fifteen. The
    // x-intercept is told near 0 where the label shows 0,0, as the label
    // shows it where that is the value, and else as a point traced there
    // reads, to four decimals.
    void wordsOfALine_data() {
        // The columns must be QString: Qt Test turns a plain literal in a row into a QString, read
        // as UTF-8, and a column of another type would not match it.
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("inWords");
        QTest::addColumn<QString>("onThePicture");
        QTest::addColumn<QString>("description");

        // 2 / (1/3) is 6 in doubles too; the label shows 6,0.
        QTest::newRow("a fraction typed")
            << "1/3"
            << "-2"
            << "y = 1/3x - 2"
            << "y = 0,333333333333333x - 2"
            << "Прямая y = 1/3x - 2 пересекает ось Y в точке -2, ось X в точке 6,0.";
        // 2 / 0,333333333333333 = 6,000000000000006, which four decimals
        // round to 6; the label's 6,0 is not the value.
        QTest::newRow("fifteen digits typed")
            << "0,333333333333333"
            << "-2"
            << "y = 0,333333333333333x - 2"
            << "y = 0,333333333333333x - 2"
            << "Прямая y = 0,333333333333333x - 2 пересекает ось Y в точке -2, ось X в точке ≈6.";
        // The letter is dropped but the text no longer counts as a number typed, so k is told to
        // six digits. Its value keeps all fifteen, hence the same ≈6 as in the row above.
        QTest::newRow("fifteen digits, then a letter")
            << "0,333333333333333x"
            << "-2"
            << "y = ≈0,333333x - 2"
            << "y = 0,333333333333333x - 2"
            << "Прямая y = ≈0,333333x - 2 пересекает ось Y в точке -2, ось X в точке ≈6.";
        // The value read is still the fraction -1/3, not its rounded form, so the x-intercept is 2
        // / (-1/3) = -6 and the label's -6,0 stands without «≈».
        QTest::newRow("a fraction, then a letter")
            << "-1/3x"
            << "-2"
            << "y = ≈-0,333333x - 2"
            << "y = -0,333333333333333x - 2"
            << "Прямая y = ≈-0,333333x - 2 пересекает ось Y в точке -2, ось X в точке -6,0.";
        // Six digits hold 2 whole, so there is no mark. The x-intercept -1/2 is just what the
        // label shows, -0,5.
        QTest::newRow("not wholly a number, but short")
            << "2x"
            << "1"
            << "y = 2x + 1"
            << "y = 2x + 1"
            << "Прямая y = 2x + 1 пересекает ось Y в точке 1, ось X в точке -0,5.";
        // -1/3 is -0,3333 to four decimals; the label's -0,3 is rounded.
        QTest::newRow("b a fraction typed")
            << "1"
            << "1/3"
            << "y = x + 1/3"
            << "y = x + 0,333333333333333"
            << "Прямая y = x + 1/3 пересекает ось Y в точке 1/3, ось X в точке ≈-0,3333.";
        // In the equation the minus becomes the operator and «≈» stands before the bare size; as a
        // point on the axis, b keeps its sign after the mark.
        QTest::newRow("b rounded and below 0")
            << "1"
            << "-1/3 см"
            << "y = x - ≈0,333333"
            << "y = x - 0,333333333333333"
            << "Прямая y = x - ≈0,333333 пересекает ось Y в точке ≈-0,333333, ось X в точке ≈0,3333.";
        // -2 / 1000 = -0,002, which the label shows as 0,0.
        QTest::newRow("x-intercept near 0")
            << "1000"
            << "2"
            << "y = 1000x + 2"
            << "y = 1000x + 2"
            << "Прямая y = 1000x + 2 пересекает ось Y в точке 2, ось X около точки 0.";
        // A typed exponent is respelled with a capital E and a sign, its digits kept. The
        // x-intercept is -5E-20, far below what the label can show.
        QTest::newRow("an exponent typed")
            << "1e20"
            << "5"
            << "y = 1E+20x + 5"
            << "y = 1E+20x + 5"
            << "Прямая y = 1E+20x + 5 пересекает ось Y в точке 5, ось X около точки 0.";
        // Told by value this time, but 1E+20 fits in six digits, so the words match the row above.
        QTest::newRow("an exponent, then a letter")
            << "1e20x"
            << "5"
            << "y = 1E+20x + 5"
            << "y = 1E+20x + 5"
            << "Прямая y = 1E+20x + 5 пересекает ось Y в точке 5, ось X около точки 0.";
        // The words keep the seven typed digits before the exponent, while the picture writes the
        // value with one digit before the comma: 1234567E+20 is 1,234567E+26.
        QTest::newRow("seven digits and an exponent typed")
            << "1234567e20"
            << "5"
            << "y = 1234567E+20x + 5"
            << "y = 1,234567E+26x + 5"
            << "Прямая y = 1234567E+20x + 5 пересекает ось Y в точке 5, ось X около точки 0.";
        // Six digits cut 1,234567 to 1,23457, so the mark appears in the words but not on the
        // picture.
        QTest::newRow("seven digits and an exponent, then a letter")
            << "1234567e20x"
            << "5"
            << "y = ≈1,23457E+26x + 5"
            << "y = 1,234567E+26x + 5"
            << "Прямая y = ≈1,23457E+26x + 5 пересекает ось Y в точке 5, ось X около точки 0.";
        // 1,234567E-7 to six digits is 1,23457E-7, in exponent form below
        // 0,00001 as the panel writes it.
        QTest::newRow("a tiny b rounded")
            << "1"
            << "0,0000001234567 м"
            << "y = x + ≈1,23457E-7"
            << "y = x + 1,234567E-7"
            << "Прямая y = x + ≈1,23457E-7 пересекает ось Y в точке ≈1,23457E-7, ось X "
               "около точки 0.";
        // A slope of exactly 1 is written as a bare x. This one only rounds to 1, and «≈» needs a
        // number after it. With b = 0 the equation has no second term and the description speaks
        // of the origin instead of two intercepts.
        QTest::newRow("a slope rounded to 1 keeps its digit")
            << "0,9999999x"
            << "0"
            << "y = ≈1x"
            << "y = 0,9999999x"
            << "Прямая y = ≈1x проходит через начало координат.";
        // Thirty-three characters are too many for a file's name.
        QTest::newRow("a long paste")
            << "0,3333333333333333333333333333333"
            << "-2"
            << "y = ≈0,333333x - 2"
            << "y = 0,333333333333333x - 2"
            << "Прямая y = ≈0,333333x - 2 пересекает ось Y в точке -2, ось X в точке 6,0.";
        // 1e-400 lies below the smallest double and reads as 0, so the typed text is not told and
        // the line counts as level.
        QTest::newRow("a slope too small, read as 0") << "1e-400"
                                                      << "5"
                                                      << "y = 5"
                                                      << "y = 5"
                                                      << "Прямая y = 5 параллельна оси X и не пересекает её.";
        // Without a slope term, b stands alone with its own sign, and still as typed in the words.
        QTest::newRow("level, b typed") << "0"
                                        << "-1/3"
                                        << "y = -1/3"
                                        << "y = -0,333333333333333"
                                        << "Прямая y = -1/3 параллельна оси X и не пересекает её.";
    }
    // QCOMPARE leaves at the first mismatch, so a wrong equation in words hides the two checks
    // after it.
    void wordsOfALine() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(QString, inWords);
        QFETCH(QString, onThePicture);
        QFETCH(QString, description);
        // Both fields go in as raw text, since the words depend on how a number was typed and not
        // on its value alone.
        const std::optional<plot::Graph> graph = caption_model::placedGraph(k.toStdString(), b.toStdString());
        QVERIFY(graph.has_value());
        QCOMPARE(fromUtf8(graph->equationInWords), inWords);
        QCOMPARE(fromUtf8(graph->equation), onThePicture);
        QCOMPARE(fromUtf8(graph->description), description);
    }

    // A pupil's digits stand; the signs, the separator and the spacing are
    // the program's.
    void typedSignsAndSeparators_data() {
        // There is no column for the picture: these rows are about how typed digits are respelled
        // in words.
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("inWords");
        QTest::newRow("plus signs") << "+2"
                                    << "+3"
                                    << "y = 2x + 3";
        QTest::newRow("the true minus and the en dash") << "\u22123"
                                                        << "\u20134"
                                                        << "y = -3x - 4";
        // The 1 of -1 is dropped and its sign kept; b's minus becomes the operator.
        QTest::newRow("slope -1, b below 0") << "-1"
                                             << "-2"
                                             << "y = -x - 2";
        QTest::newRow("slope 1") << "1"
                                 << "2"
                                 << "y = x + 2";
        // The value is 1, but the coefficient is dropped only when typed as a plain 1; 1,0 keeps
        // its digits.
        QTest::newRow("slope 1,0 as typed") << "1,0"
                                            << "2"
                                            << "y = 1,0x + 2";
        // Spaces between groups are taken out, and the point becomes a comma.
        QTest::newRow("digit groups and a point") << "12 345"
                                                  << "1.5"
                                                  << "y = 12345x + 1,5";
        QTest::newRow("groups by no-break and thin spaces") << "12\u00A0345"
                                                            << "-1\u2009000,5"
                                                            << "y = 12345x - 1000,5";
        // A missing whole part gains a 0, while a separator with nothing after it is dropped.
        QTest::newRow("a separator with no digit on one side") << ".5"
                                                               << "5."
                                                               << "y = 0,5x + 5";
        // The signs of both parts merge into one in front: 1 / -3 becomes -1/3, and -1/-3 becomes
        // 1/3.
        QTest::newRow("the signs of a fraction's parts") << "1 / -3"
                                                         << "-1/-3"
                                                         << "y = -1/3x + 1/3";
        // The exponent's own digits stand, so 03 stays 03 and gains only its plus.
        QTest::newRow("exponents get a sign") << "2,5e-3"
                                              << "1E03"
                                              << "y = 2,5E-3x + 1E+03";
        // In -4,e2 the separator before the exponent goes, as it does at the end of a number.
        QTest::newRow("the true minus in an exponent") << "2e\u22123"
                                                       << "-4,e2"
                                                       << "y = 2E-3x - 4E+2";
        // On the Russian keyboard layout these letters sit on the keys that carry the point and
        // the comma in the Latin one.
        QTest::newRow("«ю» and «б» for the comma") << "0ю5"
                                                   << "1б25"
                                                   << "y = 0,5x + 1,25";
        // The blanks include a zero-width space before the 3 and a no-break space after it.
        QTest::newRow("blanks around") << " 2 "
                                       << "\u200B3\u00A0"
                                       << "y = 2x + 3";
        QTest::newRow("leading and trailing zeros") << "007"
                                                    << "-0,50"
                                                    << "y = 007x - 0,50";
        // Zero is judged by value and not by spelling, so 0,0 removes the slope term.
        QTest::newRow("zero slope typed otherwise") << "0,0"
                                                    << "7"
                                                    << "y = 7";
        QTest::newRow("zero b typed otherwise") << "3"
                                                << "0,00"
                                                << "y = 3x";
        // Neither sign survives, and b is kept though it is 0, since the equation would otherwise
        // have no right side.
        QTest::newRow("negative zeros") << "-0"
                                        << "-0"
                                        << "y = 0";
        // Read as 0 like the tiny slope above, so here the second term goes.
        QTest::newRow("b too small, read as 0") << "5"
                                                << "1e-400"
                                                << "y = 5x";
    }
    void typedSignsAndSeparators() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(QString, inWords);
        // The optional is moved out of the temporary result, so the graph outlives the call.
        const std::optional<plot::Graph> graph = plot::computeGraph(k.toStdString(), b.toStdString()).graph;
        QVERIFY(graph.has_value());
        QCOMPARE(fromUtf8(graph->equationInWords), inWords);
    }
};

// Runs with no application object, so the graph must be computed without one.
QTEST_APPLESS_MAIN(TestWords)
#include "tst_words.moc"
