// The table of values: x at -2 to 2 cells of the range, exactly, and y of
// each line there as the point on the line writes it; and the table as
// tab-separated text.
#include "plot/values_table.h"

#include "plot/compare.h"
#include "plot/frame.h"

#include <QtTest>

#include <optional>
#include <string>
#include <vector>

namespace {

// Turns UTF-8 strings into a QStringList, for which QCOMPARE reports the index of the first cell
// that differs.
QStringList texts(const std::vector<std::string>& values) {
    QStringList list;
    for (const std::string& value : values) list << QString::fromStdString(value);
    return list;
}

}  // namespace

class TestValuesTable : public QObject {
    Q_OBJECT

private slots:
    // A cell is a tenth of the frame's range. For b = -50 the range is 100, so the columns step by
    // 10; the sign of b plays no part.
    void theColumnsAreTwoCellsEitherSideOfTheYAxis_data() {
        QTest::addColumn<double>("b");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("range 10, a cell of 1") << 5.0 << QStringList{"-2", "-1", "0", "1", "2"};
        QTest::newRow("range 100, a cell of 10") << -50.0 << QStringList{"-20", "-10", "0", "10", "20"};
        QTest::newRow("range 1000") << 999.0 << QStringList{"-200", "-100", "0", "100", "200"};
        // The axes' numbers take the exponent form beyond a range of a million.
        QTest::newRow("range 1E+20") << 3e19 << QStringList{"-2E+19", "-1E+19", "0", "1E+19", "2E+19"};
    }
    // The table is made for one line, whose own b sets the frame. QVERIFY returns on an empty
    // optional, so the frame is not dereferenced then.
    void theColumnsAreTwoCellsEitherSideOfTheYAxis() {
        QFETCH(double, b);
        QFETCH(QStringList, columns);
        const std::optional<plot::Frame> frame = plot::Frame::forIntercept(b);
        QVERIFY(frame);
        QCOMPARE(texts(plot::valuesTable(*frame, {{1, b, "y"}}).columns), columns);
    }

    // Worked out by hand at x = -2, -1, 0, 1, 2 (range 10) or ten times that.
    void eachLineHasItsRowOfY_data() {
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("rangeB");  // the largest |b| on the panel
        QTest::addColumn<QStringList>("values");
        QTest::newRow("whole numbers") << 2.0 << 1.0 << 1.0 << QStringList{"-3", "-1", "1", "3", "5"};
        // In doubles 0.1 + 0.2 is 0.30000000000000004, yet the cell must read 0,3 with no «≈».
        QTest::newRow("a decimal slope, 0,1 steps exact")
            << 0.1 << 0.2 << 0.2 << QStringList{"0", "0,1", "0,2", "0,3", "0,4"};
        // 2/3 loses digits at four decimals and gets the mark; the 0 at x = 0 is exact and gets
        // none.
        QTest::newRow("a third, rounded to four decimals, marked")
            << 1.0 / 3 << 0.0 << 0.0 << QStringList{"≈-0,6667", "≈-0,3333", "0", "≈0,3333", "≈0,6667"};
        QTest::newRow("range 100: x from -20 to 20")
            << -0.5 << 50.0 << 50.0 << QStringList{"60", "55", "50", "45", "40"};
        // The columns follow the panel's largest |b|, not the line's: 50 gives range 100 and x =
        // -20, so y = -20 + 5 = -15.
        QTest::newRow("a line of range 10 among a line of b = 50")
            << 1.0 << 5.0 << 50.0 << QStringList{"-15", "-5", "5", "15", "25"};
        // To four decimals 2E-7 would read as 0, so the cell holds the value itself, unmarked.
        QTest::newRow("too small for four decimals: whole, in exponent form")
            << 1e-7 << 0.0 << 0.0 << QStringList{"-2E-7", "-1E-7", "0", "1E-7", "2E-7"};
    }
    // The frame comes from rangeB and the line from k and b, so a line can be read in a wider
    // range than its own.
    void eachLineHasItsRowOfY() {
        QFETCH(double, k);
        QFETCH(double, b);
        QFETCH(double, rangeB);
        QFETCH(QStringList, values);
        const std::optional<plot::Frame> frame = plot::Frame::forIntercept(rangeB);
        QVERIFY(frame);
        // The equation is a plain text here, handed on to the row unread.
        const plot::ValuesTable table = plot::valuesTable(*frame, {{k, b, "y = line"}});
        // Must come before rows[0] is read, since QCOMPARE leaves the function when the count is
        // wrong.
        QCOMPARE(table.rows.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(table.rows[0].equation), QStringLiteral("y = line"));
        QCOMPARE(texts(table.rows[0].values), values);
    }

    void aSpreadsheetTakesItAsCells() {
        const std::optional<plot::Frame> frame = plot::Frame::forIntercept(3);
        QVERIFY(frame);
        // Two lines, so that the order of the rows is checked too: they stand as given.
        const plot::ValuesTable table =
            plot::valuesTable(*frame, {{2, 1, "y = 2x + 1"}, {-1, 3, "y = -x + 3"}});
        // The first row starts with x and the others with their equation. Each row ends in a
        // newline, the last one included.
        QCOMPARE(QString::fromStdString(plot::tabSeparated(table)),
                 QStringLiteral("x\t-2\t-1\t0\t1\t2\n"
                                "y = 2x + 1\t-3\t-1\t1\t3\t5\n"
                                "y = -x + 3\t5\t4\t3\t2\t1\n"));
    }
};

// No application object is made, so code under test here can't rely on one.
QTEST_APPLESS_MAIN(TestValuesTable)
#include "tst_values_table.moc"
