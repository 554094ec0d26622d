// Lines compared on the panel, as a pupil sees them: each press adds its line
// beside the earlier ones, each of those in its own colour and dash, with a
// legend and the points where the newest crosses them; «Очистить» and the
// item turned off keep the newest alone.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/picture_clipboard.h"
#include "plot/compare.h"
#include "plot/frame.h"
#include "tests/form_fixture.h"
#include "tests/shown_captions.h"

using namespace shown_captions;

namespace {

constexpr double kTwipsPerPixel = 15.0;

struct Press {
    const char *k, *b;
};
using Presses = std::vector<Press>;

// How much of a colour a pixel shows over white, from 0 to 1, or -1 when it
// shows another hue.
double shareOf(QColor pixel, QColor colour) {
    const double dr = 255 - pixel.red(), dg = 255 - pixel.green(), db = 255 - pixel.blue();
    const double cr = 255 - colour.red(), cg = 255 - colour.green(), cb = 255 - colour.blue();
    const double share = (dr * cr + dg * cg + db * cb) / (cr * cr + cg * cg + cb * cb);
    const double off = std::hypot(dr - share * cr, dg - share * cg, db - share * cb);
    return off <= 40 ? share : -1;
}

// A line of the panel in its pixels, from its first end.
struct PixelLine {
    QPointF from, to;
    double distanceTo(QPointF p) const {
        const QPointF d = to - from;
        const double length = std::hypot(d.x(), d.y());
        return std::fabs(d.x() * (p.y() - from.y()) - d.y() * (p.x() - from.x())) / length;
    }
    double along(QPointF p) const {
        const QPointF d = to - from;
        return (d.x() * (p.x() - from.x()) + d.y() * (p.y() - from.y())) / std::hypot(d.x(), d.y());
    }
};

PixelLine pixelLine(const plot::Frame& frame, double k, double b) {
    const plot::Frame::Line line = frame.line(k, b);
    const double x1 = plot::Frame::kLineLeft, x2 = plot::Frame::kLineRight;
    return {QPointF(x1, line.yAt(x1)) / kTwipsPerPixel, QPointF(x2, line.yAt(x2)) / kTwipsPerPixel};
}

}  // namespace

Q_DECLARE_METATYPE(Presses)

class TestComparedLines : public QObject {
    Q_OBJECT

private slots:
    void init() {
        shown = std::make_unique<ShownForm1>();
        shown->click("Command1");
    }
    void cleanup() { shown.reset(); }

    void theItemIsOffAtStartAndChecksWithCtrlK() {
        shown->plot("1", "5");
        QAction* item = shown->pictureItem("compareGraphs");
        QCOMPARE(item->text(), QStringLiteral("Сравнивать графики"));
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        // Off, a press replaces the line.
        shown->plot("2", "1");
        QVERIFY(shown->controls.Picture1.strokes().empty());
        QTest::keyClick(shown->widget("Text1"), Qt::Key_K, Qt::ControlModifier);
        QVERIFY(item->isChecked());
        shown->plot("-1", "3");
        QCOMPARE(legend(), QStringList({"y = 2x + 1", "y = -x + 3"}));
    }

    // Up to six lines stay; a seventh press drops the oldest, and the
    // description says so.
    void eachPressAddsItsLineUpToSix() {
        compareFrom({{"1", "1"}, {"2", "-1"}, {"-1", "3"}, {"0", "2"}, {"3", "-2"}, {"0,5", "0"}});
        QCOMPARE(legend(),
                 QStringList({"y = x + 1", "y = 2x - 1", "y = -x + 3", "y = 2", "y = 3x - 2", "y = 0,5x"}));
        QCOMPARE(shown->controls.Picture1.strokes().size(), std::size_t(5 + 6));  // lines and swatches
        QVERIFY(!description().contains(QStringLiteral("убрана")));
        shown->plot("-2", "-1");
        QCOMPARE(legend(),
                 QStringList({"y = 2x - 1", "y = -x + 3", "y = 2", "y = 3x - 2", "y = 0,5x", "y = -2x - 1"}));
        QVERIFY2(description().contains(
                     QStringLiteral(" Прямая y = x + 1 убрана: на рисунке не больше 6 прямых.")),
                 qPrintable(description()));
        // The style the dropped line had goes to the line that is no longer
        // the newest; the others keep theirs.
        const auto& styles = plot::earlierLineStyles();
        const std::vector<runtime::Stroke>& strokes = shown->controls.Picture1.strokes();
        QCOMPARE(strokes[0].dashes, styles[1].dashes);  // y = 2x - 1, second from the start
        QCOMPARE(strokes[4].dashes, styles[0].dashes);  // y = 0,5x took the first style, freed
    }

    // Every line's b stands on the y axis: the range is that of the largest
    // |b| among the lines shown.
    void theRangeIsThatOfTheLargestIntercept() {
        compareFrom({{"1", "-50"}, {"1", "5"}});
        QCOMPARE(QString::fromStdString(shown->controls.Label1(3).caption()), QStringLiteral("100"));
        // The newest line's b at 5 of 100: 123 twips above the origin.
        QCOMPARE(shown->controls.Line5.y1(), float(2520 - 123));
        shown->pictureItem("clearGraphs")->trigger();
        QCOMPARE(QString::fromStdString(shown->controls.Label1(3).caption()), QStringLiteral("10"));
        QCOMPARE(shown->controls.Line5.y1(), float(2520 - 1230));
    }

    // Where the model says each earlier line runs, its pixels show its colour
    // in its dashes and nothing of it in the gaps between them.
    void eachEarlierLineShowsItsColourAndDash_data() {
        QTest::addColumn<Presses>("presses");
        QTest::newRow("two rising lines and a falling one")
            << Presses{{"2", "1"}, {"0,5", "-3"}, {"-1", "4"}};
        QTest::newRow("six lines, one of each style")
            << Presses{{"0,2", "4"}, {"-0,3", "-5"}, {"1", "-8"}, {"-2", "7"}, {"0,1", "-2"}, {"3", "1"}};
        QTest::newRow("a steep earlier line, clipped at the top and the bottom")
            << Presses{{"12", "0"}, {"-0,5", "1"}};
        QTest::newRow("range 1000") << Presses{{"30", "-400"}, {"-10", "200"}};
    }
    void eachEarlierLineShowsItsColourAndDash() {
        QFETCH(Presses, presses);
        compareFrom(presses);
        const QImage image = grabPanel();
        const std::optional<plot::Frame> frame = plot::Frame::forIntercept(rangeIntercept(presses));
        QVERIFY(frame);
        const auto& styles = plot::earlierLineStyles();
        std::vector<PixelLine> lines;
        for (const Press& press : presses)
            lines.push_back(pixelLine(*frame, number(press.k), number(press.b)));
        // The earlier lines took the styles in the order they were drawn.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            checkDashes(image, lines, i, styles[i].dashes,
                        QColor(styles[i].red, styles[i].green, styles[i].blue));
    }

    // The legend's rows and the crossings' coordinates are captions like any
    // other: whole, inside, on their halo, and apart from every other.
    void theLegendAndTheCrossingsKeepTheCaptionRules_data() {
        QTest::addColumn<Presses>("presses");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("crossingsShown");
        QTest::newRow("three lines crossing twice")
            << Presses{{"2", "1"}, {"2", "-3"}, {"-1", "4"}} << false << 2;
        QTest::newRow("on squared paper, among the axes' numbers")
            << Presses{{"2", "1"}, {"2", "-3"}, {"-1", "4"}} << true << 2;
        QTest::newRow("long equations") << Presses{{"1/3", "-2/7"}, {"-0,123456", "5,5"}} << false << 1;
        QTest::newRow("a crossing off the panel, not marked")
            << Presses{{"1", "0"}, {"1,01", "5"}} << false << 0;
        QTest::newRow("six lines through (3; 4)")
            << Presses{{"1", "1"}, {"2", "-2"}, {"-1", "7"}, {"0", "4"}, {"0,5", "2,5"}, {"-2", "10"}} << true
            << 1;
        // Beside (-1; 0) stand the x-intercept's label, the origin's and
        // those of b: no place is left, and the dot stands alone.
        QTest::newRow("six lines through (-1; 0), among the captions of the axes")
            << Presses{{"1", "1"}, {"2", "2"}, {"3", "3"}, {"-1", "-1"}, {"-2", "-2"}, {"0,5", "0,5"}} << true
            << 0;
    }
    void theLegendAndTheCrossingsKeepTheCaptionRules() {
        QFETCH(Presses, presses);
        QFETCH(bool, grid);
        QFETCH(int, crossingsShown);
        compareFrom(presses);
        if (grid) shown->pictureItem("showGrid")->trigger();
        QCOMPARE(legend().size(), qsizetype(presses.size()));
        int crossingLabels = 0;
        for (int i = 0; i < form1::Form1::kCrossings; ++i)
            if (shown->controls.Crossing(i).visible()) ++crossingLabels;
        // Where several crossings share a point, its coordinates stand once.
        QCOMPARE(crossingLabels, crossingsShown);
        const QImage image = grabPanel();
        std::vector<ShownCaption> captions;
        const QString problem = captionsProblem(image, panelCaptions(*shown), captions);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The example a teacher gives: two parallel lines and one that crosses both.
    void theDescriptionTellsEveryLineAndCrossing() {
        compareFrom({{"2", "1"}, {"2", "-3"}, {"-1", "4"}});
        const QString told = description();
        QVERIFY2(told.startsWith(
                     QStringLiteral("На рисунке 3 прямые: y = 2x + 1, y = 2x - 3 и y = -x + 4. "
                                    "Прямые y = 2x + 1 и y = 2x - 3 параллельны. "
                                    "Прямые y = -x + 4 и y = 2x + 1 пересекаются в точке (1; 3). "
                                    "Прямые y = -x + 4 и y = 2x - 3 пересекаются в точке (≈2,3333; ≈1,6667). "
                                    "Прямая y = -x + 4 пересекает ось Y в точке 4")),
                 qPrintable(told));
        QCOMPARE(legend(), QStringList({"y = 2x + 1", "y = 2x - 3 ∥ y = 2x + 1", "y = -x + 4"}));
        // The same line twice is told as one.
        shown->plot("-1", "4");
        QCOMPARE(legend().last(), QStringLiteral("y = -x + 4 совпадает с y = -x + 4"));
        QVERIFY(description().contains(QStringLiteral("Прямые y = -x + 4 и y = -x + 4 совпадают.")));
    }

    void aRefusedPressChangesNothing() {
        compareFrom({{"1", "2"}, {"-1", "1"}});
        const std::vector<runtime::Stroke> strokes = shown->controls.Picture1.strokes();
        const QStringList rows = legend();
        shown->enterTexts("1", "1/0");
        QVERIFY(!shown->pressExpectingMessage().isEmpty());
        QCOMPARE(shown->controls.Picture1.strokes(), strokes);
        QCOMPARE(legend(), rows);
        QVERIFY(description().startsWith(QStringLiteral("Прежний график: На рисунке 2 прямые")));
        shown->plot("0", "-1");
        QCOMPARE(legend(), rows + QStringList{"y = -1"});
    }

    // «Очистить» from the menu, Delete on the focused panel, and the item
    // turned off each keep the newest line alone; Delete in a box deletes text.
    void clearingKeepsTheNewestLine_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("the menu's item") << "item";
        QTest::newRow("Delete on the panel") << "delete";
        QTest::newRow("comparing turned off") << "off";
    }
    void clearingKeepsTheNewestLine() {
        QFETCH(QString, how);
        compareFrom({{"1", "2"}, {"-1", "1"}, {"3", "-50"}});
        QTest::keyClick(shown->widget("Text1"), Qt::Key_Delete);
        QCOMPARE(legend().size(), 3);
        if (how == "item") {
            shown->pictureItem("clearGraphs")->trigger();
        } else if (how == "delete") {
            shown->widget("Picture1")->setFocus();
            QTest::keyClick(shown->widget("Picture1"), Qt::Key_Delete);
        } else {
            shown->pictureItem("compareGraphs")->trigger();
        }
        QVERIFY(legend().isEmpty());
        QVERIFY(shown->controls.Picture1.strokes().empty());
        QVERIFY(description().startsWith(QStringLiteral("Прямая y = 3x - 50 пересекает ось Y")));
        QCOMPARE(QString::fromStdString(shown->controls.Label1(3).caption()), QStringLiteral("100"));
        QCOMPARE(shown->pictureItem("clearGraphs")->isEnabled(), how != "off");
        // Comparing on, the next press adds to the newest line alone.
        if (how == "off") shown->pictureItem("compareGraphs")->trigger();
        shown->plot("0", "1");
        QCOMPARE(legend(), QStringList({"y = 3x - 50", "y = 1"}));
    }

    // PageUp and PageDown take the walked point to the line before or after
    // in the legend, at the same place along x.
    void thePageKeysWalkAnotherLine() {
        compareFrom({{"1", "2"}, {"-1", "1"}, {"0", "-3"}});
        QWidget* panel = shown->widget("Picture1");
        panel->setFocus();
        QTest::keyClick(panel, Qt::Key_Home);
        QCOMPARE(readout(), QStringLiteral("(0; -3)"));
        QTest::keyClick(panel, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(readout(), QStringLiteral("(1; -3)"));
        QTest::keyClick(panel, Qt::Key_PageUp);
        QCOMPARE(readout(), QStringLiteral("(1; 0)"));  // y = -x + 1
        QTest::keyClick(panel, Qt::Key_PageUp);
        QCOMPARE(readout(), QStringLiteral("(1; 3)"));  // y = x + 2
        QTest::keyClick(panel, Qt::Key_PageUp);
        QCOMPARE(readout(), QStringLiteral("(1; -3)"));  // round to the newest
        QTest::keyClick(panel, Qt::Key_PageDown);
        QCOMPARE(readout(), QStringLiteral("(1; 3)"));
        QTest::keyClick(panel, Qt::Key_Right);
        QCOMPARE(readout(), QStringLiteral("(1,1; 3,1)"));
        // One line alone has no other to go to.
        shown->pictureItem("clearGraphs")->trigger();
        QTest::keyClick(panel, Qt::Key_Home);
        QTest::keyClick(panel, Qt::Key_PageUp);
        QCOMPARE(readout(), QStringLiteral("(0; -3)"));
    }

    void aCopyTakesTheLegend() {
        compareFrom({{"2", "1"}, {"-1", "4"}});
        app::copyPicture(shown->controls.Picture1);
        const QImage copied =
            QImage::fromData(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")),
                             "PNG")
                .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!copied.isNull());
        // The legend's row of the earlier line, in the copy at twice the size:
        // the label of the first style.
        const runtime::Label& row = shown->controls.Legend(0);
        QVERIFY(row.visible());
        const QRect swatch(int(2 * (row.left() - 600) / kTwipsPerPixel), int(2 * row.top() / kTwipsPerPixel),
                           int(2 * 600 / kTwipsPerPixel), int(2 * 255 / kTwipsPerPixel));
        const auto& style = plot::earlierLineStyles()[0];
        int inStyle = 0;
        for (int y = swatch.top(); y <= swatch.bottom(); ++y)
            for (int x = std::max(0, swatch.left()); x <= swatch.right(); ++x)
                if (shareOf(copied.pixelColor(x, y), QColor(style.red, style.green, style.blue)) > 0.8)
                    ++inStyle;
        QVERIFY2(inStyle >= 20, qPrintable(QString::number(inStyle)));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->text().startsWith(
            QStringLiteral("На рисунке 2 прямые")));
    }

private:
    // The pixels near an earlier line that show its colour, away from every
    // other line, caption and dot, fall in its dashes and hit every one of them.
    void checkDashes(const QImage& image, const std::vector<PixelLine>& lines, std::size_t index,
                     const std::vector<double>& dashes, QColor colour) {
        const PixelLine& line = lines[index];
        std::vector<QRect> away;
        // The legend's swatches stand left of its rows.
        for (QLabel* label : shown->widget("Picture1_inside")->findChildren<QLabel*>())
            if (label->isVisible())
                away.push_back(label->geometry().adjusted(label->objectName().startsWith("Legend") ? -40 : -4,
                                                          -4, 4, 4));
        double period = 0;
        for (const double length : dashes) period += length;
        std::vector<int> hits(dashes.size(), 0);
        int inGaps = 0;
        for (int y = 3; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x) {
                const QPointF centre(x + 0.5, y + 0.5);
                if (line.distanceTo(centre) > 1.5) continue;
                bool nearOther = std::fabs(centre.x() - 248) < 5 || std::fabs(centre.y() - 167.5) < 5;
                for (std::size_t j = 0; j < lines.size(); ++j)
                    if (j != index && lines[j].distanceTo(centre) < 5) nearOther = true;
                for (const QRect& box : away)
                    if (box.contains(x, y)) nearOther = true;
                if (nearOther || shareOf(image.pixelColor(x, y), colour) < 0.5) continue;
                double phase = std::fmod(line.along(centre), period);
                if (phase < 0) phase += period;
                double start = 0;
                for (std::size_t d = 0; d < dashes.size(); ++d) {
                    const double end = start + dashes[d];
                    if (d % 2 == 0 && phase >= start && phase < end) ++hits[d];
                    // Well inside a gap: more than a pixel from either dash.
                    if (d % 2 == 1 && phase > start + 1 && phase < end - 1) ++inGaps;
                    start = end;
                }
            }
        QCOMPARE(inGaps, 0);
        for (std::size_t d = 0; d < dashes.size(); d += 2)
            QVERIFY2(
                hits[d] >= 3,
                qPrintable(QString("dash %1 of line %2 shows %3 pixels").arg(d / 2).arg(index).arg(hits[d])));
    }

    static double number(const char* text) {
        const QString value = QString::fromUtf8(text).replace(',', '.');
        return value.toDouble();
    }
    static double rangeIntercept(const Presses& presses) {
        double largest = 0;
        for (const Press& press : presses) largest = std::max(largest, std::fabs(number(press.b)));
        return largest;
    }

    // The first press, comparing turned on, then the others.
    void compareFrom(const Presses& presses) {
        shown->plot(presses.front().k, presses.front().b);
        shown->pictureItem("compareGraphs")->trigger();
        for (std::size_t i = 1; i < presses.size(); ++i) shown->plot(presses[i].k, presses[i].b);
    }

    // The legend's rows from the top down.
    QStringList legend() const {
        std::vector<const runtime::Label*> shownRows;
        for (int i = 0; i < form1::Form1::kLegendRows; ++i)
            if (shown->controls.Legend(i).visible()) shownRows.push_back(&shown->controls.Legend(i));
        std::sort(shownRows.begin(), shownRows.end(),
                  [](const runtime::Label* a, const runtime::Label* b) { return a->top() < b->top(); });
        QStringList rows;
        for (const runtime::Label* row : shownRows) rows << QString::fromStdString(row->caption());
        return rows;
    }

    QString readout() const {
        const runtime::Label& label = shown->controls.Readout;
        return label.visible() ? QString::fromStdString(label.caption()) : QString();
    }

    QString description() const {
        return QAccessible::queryAccessibleInterface(shown->widget("Picture1"))
            ->text(QAccessible::Description);
    }

    QImage grabPanel() const {
        return shown->widget("Picture1_inside")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<ShownForm1> shown;
};

LINEPLOT_TEST_MAIN(TestComparedLines)
#include "tst_compared_lines.moc"
