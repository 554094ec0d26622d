// The table of values below the panel, as a pupil meets it: off at start,
// Ctrl+T shows it where the window has room, one row a line shown, and
// Ctrl+C in it copies it as tab-separated text while Ctrl+C elsewhere still
// copies the picture.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTableWidget>
#include <QtTest>

#include "tests/form_fixture.h"

class TestValuesTableWindow : public QObject {
    Q_OBJECT

private slots:
    void init() {
        shown = std::make_unique<ShownForm1>();
        shown->click("Command1");
    }
    void cleanup() { shown.reset(); }

    // The item itself is tested with the rest of the picture's menu.
    void ctrlTShowsItBelowThePanel() {
        shown->plot("2", "1");
        QAction* item = shown->pictureItem("showTable");
        QVERIFY(!shown->controls.ValuesTable.visible());
        QTest::keyClick(shown->widget("Text1"), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(item->isChecked());
        QWidget* box = shown->widget("ValuesTable");
        QVERIFY(box->isVisible());
        // 120 twips below the panel, along its left edge.
        const QRect panel = shown->widget("Picture1")->geometry();
        QCOMPARE(box->geometry().top(), panel.bottom() + 1 + 8);
        QCOMPARE(box->geometry().left(), panel.left());
        QCOMPARE(cells(), QStringList({"y = 2x + 1|-3|-1|1|3|5"}));
        QCOMPARE(headers(), QStringList({"x = -2", "x = -1", "x = 0", "x = 1", "x = 2"}));
        // The next press shows its line; off, the table goes.
        shown->plot("-1", "30");
        QCOMPARE(headers(), QStringList({"x = -20", "x = -10", "x = 0", "x = 10", "x = 20"}));
        QCOMPARE(cells(), QStringList({"y = -x + 30|50|40|30|20|10"}));
        item->trigger();
        QVERIFY(!box->isVisible());
    }

    // A row for each line compared, the refused press changing nothing.
    void linesComparedHaveARowEach() {
        shown->plot("2", "1");
        shown->pictureItem("compareGraphs")->trigger();
        shown->pictureItem("showTable")->trigger();
        shown->plot("1/3", "0");
        const QStringList both{"y = 2x + 1|-3|-1|1|3|5",
                               "y = 0,333333333333333x|≈-0,6667|≈-0,3333|0|≈0,3333|≈0,6667"};
        QCOMPARE(cells(), both);
        shown->enterTexts("1", "1e400");
        QVERIFY(!shown->pressExpectingMessage().isEmpty());
        shown->activate();
        QCOMPARE(cells(), both);
        shown->pictureItem("clearGraphs")->trigger();
        QCOMPARE(cells(), QStringList({"y = 0,333333333333333x|≈-0,6667|≈-0,3333|0|≈0,3333|≈0,6667"}));
    }

    void ctrlCInTheTableCopiesItAsCells() {
        shown->plot("2", "1");
        shown->pictureItem("showTable")->trigger();
        auto* table = shown->widget<QTableWidget>("ValuesTable_cells");
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(), QStringLiteral("x\t-2\t-1\t0\t1\t2\ny = 2x + 1\t-3\t-1\t1\t3\t5\n"));
        QVERIFY(!copied->hasImage());
        // Elsewhere Ctrl+C is the picture's.
        QTest::keyClick(shown->widget("Command2"), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    }

    // Tab meets the table right after the panel.
    void tabReachesItAfterThePanel() {
        shown->plot("2", "1");
        shown->pictureItem("showTable")->trigger();
        QWidget* panel = shown->widget("Picture1");
        panel->setFocus();
        QTest::keyClick(panel, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shown->widget("ValuesTable_cells"));
    }

    void itZoomsWithTheWindow() {
        shown->plot("2", "1");
        shown->pictureItem("showTable")->trigger();
        QWidget* box = shown->widget("ValuesTable");
        const QSize normal = box->size();
        const int fontAtNormal = shown->widget("ValuesTable_cells")->font().pixelSize();
        // The zoom's keys work in the table as anywhere in the window.
        QWidget* cells = shown->widget("ValuesTable_cells");
        cells->setFocus();
        QTest::keyClick(cells, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(shown->form->zoom(), 110);
        shown->form->setZoom(200);
        QCOMPARE(box->size(), normal * 2);
        QCOMPARE(shown->widget("ValuesTable_cells")->font().pixelSize(), 2 * fontAtNormal);
    }

    // Zoom steps that come one after another, as a pupil presses the keys:
    // each sets the font of the table, its cells and both its headers, and
    // Ctrl+0 brings back just what 100 % showed.
    void everyZoomStepSetsEveryFontOfTheTable_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("steps");
        QTest::newRow("Ctrl+plus seven times, to 300 %") << int(Qt::Key_Plus) << 7;
        QTest::newRow("Ctrl+plus nine times, to 500 %") << int(Qt::Key_Plus) << 9;
        QTest::newRow("Ctrl+minus five times, to 50 %") << int(Qt::Key_Minus) << 5;
    }
    void everyZoomStepSetsEveryFontOfTheTable() {
        QFETCH(int, key);
        QFETCH(int, steps);
        shown->plot("2", "-3");
        QTest::keyClick(shown->widget("Text1"), Qt::Key_T, Qt::ControlModifier);
        QTest::keyClick(shown->widget("Text1"), Qt::Key_K, Qt::ControlModifier);
        shown->plot("1", "2");
        shown->plot("-1", "4");
        auto* table = shown->widget<QTableWidget>("ValuesTable_cells");
        QVERIFY(table->isVisible());
        QCOMPARE(table->rowCount(), 3);
        QCoreApplication::processEvents();
        const TableLook normal = lookOf(*table);
        for (int step = 0; step < steps; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
            QCoreApplication::processEvents();
            const QStringList fonts = lookOf(*table).fonts;
            const QString cells = fonts.front().section(' ', -2);
            for (const QString& font : fonts)
                QVERIFY2(font.endsWith(cells),
                         qPrintable(font + " at " + QString::number(shown->form->zoom())));
        }
        QVERIFY(shown->form->zoom() != 100);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(shown->form->zoom(), 100);
        QCoreApplication::processEvents();
        const TableLook back = lookOf(*table);
        QCOMPARE(back.fonts, normal.fonts);
        QCOMPARE(back.columns, normal.columns);
        QCOMPARE(back.rows, normal.rows);
        QVERIFY2(back.columnHeaders == normal.columnHeaders, "the column headers are drawn otherwise");
        QVERIFY2(back.rowHeaders == normal.rowHeaders, "the row headers are drawn otherwise");
    }

private:
    // Each row as "header|cell|cell...".
    QStringList cells() const {
        auto* table = shown->widget<QTableWidget>("ValuesTable_cells");
        QStringList rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList row{table->verticalHeaderItem(r)->text()};
            for (int c = 0; c < table->columnCount(); ++c) row << table->item(r, c)->text();
            rows << row.join('|');
        }
        return rows;
    }

    QStringList headers() const {
        auto* table = shown->widget<QTableWidget>("ValuesTable_cells");
        QStringList names;
        for (int c = 0; c < table->columnCount(); ++c) names << table->horizontalHeaderItem(c)->text();
        return names;
    }

    // The fonts of the table and of its headers, the sizes of their
    // sections, and the headers as drawn.
    struct TableLook {
        QStringList fonts;
        QList<int> columns, rows;
        QImage columnHeaders, rowHeaders;
    };
    static TableLook lookOf(QTableWidget& table) {
        TableLook look;
        QHeaderView* across = table.horizontalHeader();
        QHeaderView* down = table.verticalHeader();
        const std::pair<const char*, QWidget*> parts[] = {
            {"the cells", &table}, {"the column headers", across}, {"the row headers", down}};
        for (const auto& [name, part] : parts)
            look.fonts << QString("%1 at %2 px").arg(name).arg(QFontInfo(part->font()).pixelSize());
        for (int c = 0; c < table.columnCount(); ++c) look.columns << across->sectionSize(c);
        for (int r = 0; r < table.rowCount(); ++r) look.rows << down->sectionSize(r);
        look.columnHeaders = across->grab().toImage();
        look.rowHeaders = down->grab().toImage();
        return look;
    }

    std::unique_ptr<ShownForm1> shown;
};

LINEPLOT_TEST_MAIN(TestValuesTableWindow)
#include "tst_values_table_window.moc"
