// The graph as the window shows it: the panel rendered offscreen and read back
// pixel by pixel, and the press of "ЖМИ!" through real events; the squared
// paper beneath it, turned on and off by «Сетка» and Ctrl+G.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "app/picture_clipboard.h"
#include "plot/frame.h"
#include "runtime/qt_compat.h"
#include "tests/faded_check.h"
#include "tests/form_fixture.h"
#include "tests/shown_captions.h"

namespace {

using plot::Frame;
using namespace shown_captions;
// The form and plot::Frame measure in twips and a grabbed image in pixels, so each crossing
// between them divides or multiplies by this. The y axis at 3720 twips, for instance, falls at
// pixel column 248.
constexpr double kTwipsPerPixel = 15.0;

// Works on differences between channels, not on one exact colour, because smoothing blends the
// line's edges towards white and shrinks the differences. (0, 0, 128) mixed half and half with
// white still leaves blue 64 above red and counts; a fainter quarter tint, 32 above, does not. The
// darker rule of the squared paper, (176, 186, 204), has only 28 and is not taken for the line.
bool isNavy(QColor c) {
    return c.blue() - c.red() >= 40 && std::abs(c.red() - c.green()) <= 24;
}
// Needs a nearly solid pixel: (0, 128, 0) passes by 128 on both differences, but mixed half with
// white it keeps only 64 and is left out. Counts of green are therefore lower than the area a tick
// touches.
bool isGreen(QColor c) {
    return c.green() - c.red() >= 90 && c.green() - c.blue() >= 90;
}
// Asks for red over green over blue, each by a margin. The readout's (160, 0, 0) fails on the last
// condition, since its green does not exceed its blue, so a red point on the line is not counted
// as the brown tick.
bool isBrown(QColor c) {
    return c.red() - c.blue() >= 50 && c.red() > c.green() + 30 && c.green() > c.blue() + 20;
}

// The box is clipped to the image first, so callers may pass one that hangs over an edge. A box
// wholly outside gives an empty rectangle, no turn of the loops and a count of 0, so a check that
// a colour is absent says something only if its box lies on the image.
int countPixels(const QImage& image, QRect box, bool (*colour)(QColor)) {
    box = box.intersected(image.rect());
    int found = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (colour(image.pixelColor(x, y))) ++found;
    return found;
}

// Distance in pixels from a pixel's centre to the line.
double distanceInPixels(const Frame::Line& line, int px, int py) {
    // The half pixel moves from the pixel's corner to its centre. The gap to the line is first
    // measured vertically; dividing by sqrt(1 + k²) turns it into the perpendicular distance. With
    // k = 1, a point 30 twips above the line is 21.2 twips away, or 1.41 pixels. Without the
    // division a steep line would seem far from pixels right beside it.
    const double x = (px + 0.5) * kTwipsPerPixel, y = (py + 0.5) * kTwipsPerPixel;
    return std::fabs(y - line.yAt(x)) / std::sqrt(1.0 + line.k * line.k) / kTwipsPerPixel;
}

// Both rule colours are compared for equality with QImage::pixel, alpha included, so a rule that
// has been blended with its surroundings does not match. That is how the tests notice rules that
// are not drawn on whole pixels.
constexpr QRgb kCellRule = 0xffdee2ea;   // (222, 226, 234)
constexpr QRgb kFifthRule = 0xffb0bacc;  // (176, 186, 204)

// The axes cross at (3720, 2520) twips inside the panel, and a cell is 246
// twips, 16.4 pixels: the rule of cell n stands within a pixel of where it
// falls.
constexpr double kAxisColumn = 3720 / 15.0, kAxisRow = 2520 / 15.0, kCellPixels = 246 / 15.0;

// The columns (or rows) of a line of pixels that show a colour.
std::set<int> where(const QImage& image, QRgb colour, bool alongRow, int at) {
    // With alongRow set, `at` is a row and the result holds x positions; otherwise `at` is a
    // column and the result holds y positions. The set is sorted and keeps each pixel on its own,
    // so a rule two pixels wide shows up as two neighbours.
    std::set<int> found;
    const int length = alongRow ? image.width() : image.height();
    for (int i = 0; i < length; ++i)
        if ((alongRow ? image.pixel(i, at) : image.pixel(at, i)) == colour) found.insert(i);
    return found;
}

// Every rule is within a pixel of the cell it stands for, one pixel wide, the
// fifths in the darker colour, and there is no other.
void checkRules(const std::set<int>& cells, const std::set<int>& fifths, double origin, int length) {
    // The expected rules come from the geometry alone, not from the image. Forty cells to each
    // side, 656 pixels, reach past the panel, and positions outside it are dropped: with the
    // origin at 248, cell -15 falls at 2 and is kept, while cell -16 falls at -14.4 and is not.
    std::set<int> expectedCells, expectedFifths;
    for (int n = -40; n <= 40; ++n) {
        const double at = origin + n * kCellPixels;
        if (at < 0 || at >= length) continue;
        (n % 5 == 0 ? expectedFifths : expectedCells).insert(n);
    }
    // Gives the cell whose rule is nearest to the pixel's centre. Cell 1 belongs at 248 + 16.4 =
    // 264.4; the centre of pixel 264 is 264.5, which is 1.006 cells from the origin and rounds to
    // 1.
    auto cellOf = [origin](int pixel) {
        return static_cast<int>(std::lround((pixel + 0.5 - origin) / kCellPixels));
    };
    auto check = [&](const std::set<int>& pixels, const std::set<int>& expected, const char* what) {
        std::set<int> seen;
        for (const int pixel : pixels) {
            const int n = cellOf(pixel);
            // Rounding to the nearest cell accepts a pixel anywhere, so the distance has to be
            // tested as well. For cell 1 at 264.4, pixel 264 is 0.1 away and passes; pixel 265,
            // with its centre at 265.5, is 1.1 away and fails.
            QVERIFY2(std::fabs(pixel + 0.5 - (origin + n * kCellPixels)) <= 1.0,
                     qPrintable(QStringLiteral("%1 at pixel %2, away from every cell").arg(what).arg(pixel)));
            // A second pixel that rounds to the same cell makes insert report false, which is how
            // a rule wider than one pixel is caught.
            QVERIFY2(seen.insert(n).second,
                     qPrintable(QStringLiteral("%1 of cell %2 is wider than a pixel").arg(what).arg(n)));
        }
        // The axes are drawn over the rules through the origin.
        std::set<int> wanted = expected;
        // Cell 0 is taken out of both sets, so the comparison holds whether the axis covers that
        // rule fully or lets part of it show.
        wanted.erase(0);
        seen.erase(0);
        QCOMPARE(seen, wanted);
    };
    // A failing QVERIFY2 or QCOMPARE returns only from the lambda, so the second check still runs
    // and the function comes back normally. Callers have to ask QTest::currentTestFailed() before
    // they go on.
    check(cells, expectedCells, "a cell's rule");
    check(fifths, expectedFifths, "a fifth's rule");
}

}  // namespace

// The ticks are drawn over the line: near them the line may not show.
bool underATick(double x, double y, const Frame::Line& line) {
    // Ticks on the y axis are short horizontal strokes at 40 twips, at 5000 twips and where the
    // line crosses the axis. Around each, a zone 180 twips (12 pixels) to either side and 60 twips
    // (4 pixels) up and down is left out. The tick at the root is upright, so there the two
    // extents change places. A line with k = 0 has no root, hence the test of k before rootX().
    const bool nearYAxis = std::fabs(x - Frame::kOriginX) < 180;
    for (double tickY : {40.0, 5000.0, line.yAt(Frame::kOriginX)})
        if (nearYAxis && std::fabs(y - tickY) < 60) return true;
    return line.k != 0 && std::fabs(x - line.rootX()) < 60 && std::fabs(y - Frame::kOriginY) < 180;
}

class TestPanel : public QObject {
    Q_OBJECT

private slots:
    // Each test begins on a new form with Command1 already pressed once; the tests then fill in
    // the two boxes and press again for a graph.
    void init() {
        shown = std::make_unique<ShownForm1>();
        shown->click("Command1");
    }
    // Runs after a failed test too, so the form does not outlive its test and `shown` is null
    // until the next init().
    void cleanup() { shown.reset(); }

    void theLineLiesOnYEqualsKxPlusB_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("scaledB");  // b / R * Frame::kRangeTwips
        QTest::newRow("k=1 b=5") << "1"
                                 << "5" << 1.0 << 1230.0;
        QTest::newRow("k=-2 b=30") << "-2"
                                   << "30" << -2.0 << 738.0;
        QTest::newRow("k=0 b=-7") << "0"
                                  << "-7" << 0.0 << -1722.0;
        QTest::newRow("k=0,25 b=0") << "0,25"
                                    << "" << 0.25 << 0.0;
        QTest::newRow("steep k=50 b=3") << "50"
                                        << "3" << 50.0 << 738.0;
        QTest::newRow("k=-0.001 b=-1000") << "-0.001"
                                          << "-1000" << -0.001 << -Frame::kRangeTwips;
        QTest::newRow("very steep k=1e36 b=5") << "1e36"
                                               << "5" << 1e36 << 1230.0;
        QTest::newRow("very flat k=1e-300 b=5") << "1e-300"
                                                << "5" << 1e-300 << 1230.0;
    }
    void theLineLiesOnYEqualsKxPlusB() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(double, slope);
        QFETCH(double, scaledB);
        const QImage image = plot(k, b);
        const Frame::Line line{slope, scaledB};

        // Every navy pixel is within a pixel of the true line (the pen is two wide).
        int navy = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (isNavy(image.pixelColor(x, y))) {
                    ++navy;
                    QVERIFY2(distanceInPixels(line, x, y) <= 1.0 + 0.75,
                             qPrintable(QString("navy at %1,%2 is %3 px off")
                                            .arg(x)
                                            .arg(y)
                                            .arg(distanceInPixels(line, x, y))));
                }
        QVERIFY(navy > 0);

        // And the line is drawn along its whole visible length, between its
        // fixed ends, but for where it runs under a caption.
        const QString gap = gapInTheLine(image, line);
        QVERIFY2(gap.isEmpty(), qPrintable(gap));
    }

    // With squared paper, the axes' numbers keep off the line, whose white
    // would cut it: a number the line runs through, or just beside, is left
    // out, and the line shows whole through where it would stand.
    void theAxesNumbersLeaveTheLineWhole_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("scaledB");       // b / R * Frame::kRangeTwips
        QTest::addColumn<QStringList>("numbers");  // x axis, left to right, then y axis, top down
        QTest::newRow("y = x, clear of every number")
            << "1"
            << "0" << 1.0 << 0.0 << QStringList{"-10", "-5", "5", "10", "15", "5", "-5"};
        QTest::newRow("y = x + 5 through -5 of the x axis and 5 of the y axis")
            << "1"
            << "5" << 1.0 << 1230.0 << QStringList{"-10", "5", "10", "15", "-5"};
        QTest::newRow("y = -0,5 through the numbers of the x axis")
            << "0"
            << "-0,5" << 0.0 << -123.0 << QStringList{"5", "-5"};
        QTest::newRow("y = 0,1x - 1,5 through 10 and just under 5")
            << "0,1"
            << "-1,5" << 0.1 << -369.0 << QStringList{"-10", "-5", "15", "5", "-5"};
        QTest::newRow("y = 5x + 7,6 through 5 of the y axis")
            << "5"
            << "7,6" << 5.0 << 1869.6 << QStringList{"-10", "-5", "5", "10", "15", "-5"};
        QTest::newRow("y = -20x - 100 beside the y axis, through its 50 and -50")
            << "-20"
            << "-100" << -20.0 << -2460.0 << QStringList{"-100", "-50", "50", "100"};
    }
    void theAxesNumbersLeaveTheLineWhole() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(double, slope);
        QFETCH(double, scaledB);
        QFETCH(QStringList, numbers);
        plot(k, b);
        toggleGrid();
        const QImage image = grabPanel();
        const QString gap = gapInTheLine(image, {slope, scaledB});
        QVERIFY2(gap.isEmpty(), qPrintable(gap));
        QCOMPARE(axisNumbersShown(image), numbers);
    }

    // The graph is computed in the panel's frame, and the window is drawn
    // from the layout: its axes stand where that frame has them, and the
    // panel's inside is as large.
    void theAxesAndThePanelStandWhereTheFrameHasThem() {
        // Other tests work out pixel positions from Frame's constants or from literals such as
        // column 248. If the layout is moved without the frame, or the frame without the layout,
        // this test names the mismatch directly instead of leaving it to scattered pixel failures.
        const auto& yAxis = shown->form->get<runtime::Line>("Line1");
        const auto& xAxis = shown->form->get<runtime::Line>("Line2");
        QCOMPARE(double(yAxis.x1()), Frame::kOriginX);
        QCOMPARE(double(yAxis.x2()), Frame::kOriginX);
        QCOMPARE(double(yAxis.y1()), Frame::kYAxisTop);
        QCOMPARE(double(yAxis.y2()), Frame::kYAxisBottom);
        QCOMPARE(double(xAxis.x1()), Frame::kXAxisLeft);
        QCOMPARE(double(xAxis.x2()), Frame::kXAxisRight);
        const runtime::CaptionRoom room = shown->controls.Picture1.captionRoom();
        QCOMPARE(room.width, Frame::kInsideWidth);
        QCOMPARE(room.height, Frame::kInsideHeight);
    }

    // y grows downwards, so a positive b puts its tick above the origin, at kOriginY minus the
    // scaled b. The root is -b / k on the same scale: for k = 4 and b = -80 the range is 100, the
    // tick lies 0.8 * 2460 = 1968 twips below the origin, and the root 20 lies 0.2 * 2460 = 492
    // twips to the right.
    void markersStandWhereTheyAreComputed_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("tickOfB");  // y of the green tick, twips
        QTest::addColumn<double>("root");     // x of the brown tick, twips; NaN when hidden
        QTest::newRow("k=1 b=5") << "1"
                                 << "5" << Frame::kOriginY - 1230 << Frame::kOriginX - 1230;
        QTest::newRow("k=-1 b=5") << "-1"
                                  << "5" << Frame::kOriginY - 1230 << Frame::kOriginX + 1230;
        QTest::newRow("k=4 b=-80") << "4"
                                   << "-80" << Frame::kOriginY + 1968 << Frame::kOriginX + 492;
        QTest::newRow("b=0 hides the root") << "3"
                                            << "0" << Frame::kOriginY << qQNaN();
        QTest::newRow("k=0 hides the root") << "0"
                                            << "5" << Frame::kOriginY - 1230 << qQNaN();
        QTest::newRow("b=10 at the top")
            << "1"
            << "10" << Frame::kOriginY - Frame::kRangeTwips << Frame::kOriginX - Frame::kRangeTwips;
    }
    void markersStandWhereTheyAreComputed() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(double, tickOfB);
        QFETCH(double, root);
        const QImage image = plot(k, b);

        // For b = 5 the tick is at 2520 - 1230 = 1290 twips, row 86. The box covers rows 85 and 86
        // over 14 columns, 28 pixels, of which 20 must be green; the four rows a little above and
        // below must have none, so the tick is neither thicker nor displaced. For b = 10 the upper
        // box hangs over the top edge and is clipped.
        const int tickRow = int(std::lround(tickOfB / kTwipsPerPixel));
        QVERIFY(countPixels(image, QRect(241, tickRow - 1, 14, 2), isGreen) >= 20);
        QCOMPARE(countPixels(image, QRect(241, tickRow - 6, 14, 4), isGreen), 0);
        QCOMPARE(countPixels(image, QRect(241, tickRow + 3, 14, 4), isGreen), 0);

        // Rows 162 to 176 hold the brown tick across the x axis and nothing else brown.
        const QRect tickBand(0, 162, image.width(), 15);
        // NaN stands for a root that is not marked. It compares unequal even to itself, so it has
        // to be recognised with isnan().
        if (std::isnan(root)) {
            QCOMPARE(countPixels(image, tickBand, isBrown), 0);
            QCOMPARE(countPixels(image, QRect(0, 184, image.width(), 17), isBrown), 0);  // its label
            QVERIFY(!shown->widget("Label1(6)")->isVisible());
        } else {
            const int column = int(std::lround(root / kTwipsPerPixel));
            QVERIFY(countPixels(image, QRect(column - 1, 162, 2, 14), isBrown) >= 20);
            // Equal counts mean that the two columns at the root hold all the brown of the band,
            // so no second or stray tick can be there. For k = 1 and b = 5 the root is at 2490
            // twips, and the columns are 165 and 166.
            QCOMPARE(countPixels(image, tickBand, isBrown),
                     countPixels(image, QRect(column - 1, 162, 2, 15), isBrown));
            QVERIFY(countPixels(image, QRect(column - 8, 184, 41, 17), isBrown) > 0);  // its label, "x,x"
        }
    }

    // The range is the power of ten that b reaches, so 10, -10, 1000 and -1000 lie exactly on an
    // end of it, where the range has its own label. -9 and 7 lie inside and keep theirs.
    void theLabelOfBIsHiddenAtZeroAndAtEitherEndOfTheRange_data() {
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("visible");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("10") << "10" << false;
        QTest::newRow("1000") << "1000" << false;
        QTest::newRow("-10") << "-10" << false;
        QTest::newRow("-1000") << "-1000" << false;
        QTest::newRow("-9") << "-9" << true;
        QTest::newRow("7") << "7" << true;
    }
    void theLabelOfBIsHiddenAtZeroAndAtEitherEndOfTheRange() {
        QFETCH(QString, b);
        QFETCH(bool, visible);
        const QImage image = plot("1", b);
        QWidget* label = shown->widget("Label1(4)");
        QCOMPARE(label->isVisible(), visible);
        if (visible) {
            // The label's geometry can be used as a box in the image because both count from the
            // top left corner of the panel's inside.
            QVERIFY(countPixels(image, label->geometry(), isGreen) > 0);
        } else if (b == "0") {
            // Where its caption would stand at the origin's level, nothing green.
            QCOMPARE(countPixels(image, QRect(192, 168, 41, 17), isGreen), 0);
        }
    }

    void noCaptionIsCutOff_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("b -123,45, right-aligned") << "1"
                                                  << "-123,45"
                                                  << "Label1(4)"
                                                  << "-123,45";
        QTest::newRow("root, left-aligned") << "1"
                                            << "-123456789"
                                            << "Label1(6)"
                                            << "123456789,0";
        QTest::newRow("range -1E+308") << "1"
                                       << "-1e308"
                                       << "Label1(5)"
                                       << "-1E+308";
        QTest::newRow("b 1,5E-7") << "1"
                                  << "1,5e-7"
                                  << "Label1(4)"
                                  << "1,5E-7";
    }
    void noCaptionIsCutOff() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        plot(k, b);
        auto* widget = shown->widget<QLabel>(label.toUtf8().constData());
        QCOMPARE(widget->text(), caption);
        const auto& control = shown->form->get<runtime::Label>(label.toStdString());
        const QRect box(int(std::lround(control.left() / kTwipsPerPixel)), widget->y(), 0, 0);
        // Measured with the label's own font, so a caption longer than the designed width passes
        // only if the label has been widened for it.
        QVERIFY(QFontMetrics(widget->font()).boundingRect(caption).width() <= widget->width());
        // The aligned edge stays where the layout puts it.
        if (widget->alignment() & Qt::AlignRight) {
            // A right-aligned caption grows to the left and its right edge must not move. The
            // edges come from left plus width in the layout: (2880 + 615) / 15 = 233 for Label1(4)
            // and (2880 + 735) / 15 = 241 for the range label. QRect::right() is the last column
            // inside, one less than the edge, hence the + 1.
            const int layoutRight = label == "Label1(4)" ? (2880 + 615) / 15 : (2880 + 735) / 15;
            QCOMPARE(widget->geometry().right() + 1, layoutRight);
        } else {
            QCOMPARE(widget->x(), box.x());
        }
    }

    // Each caption shown reads whole, on its own white, inside the panel, apart
    // from the others; its white cuts no more of a line than a narrow halo.
    void everyCaptionReadsWholeUncrossedAndApart_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QStringList>("hidden");
        const QStringList none;
        const QStringList labelOfB{"Label1(4)"};
        const QStringList root{"Label1(6)"};
        const QStringList both{"Label1(4)", "Label1(6)"};
        // What pupils typed, each crossed or run together before.
        QTest::newRow("4, 100: the line under the minus of -25,0") << "4"
                                                                   << "100" << labelOfB;
        QTest::newRow("0,5, 7,5: -15,0 at the left edge") << "0,5"
                                                          << "7,5" << none;
        QTest::newRow("-1,5, -0,75: -0,75 and -0,5 side by side") << "-1,5"
                                                                  << "-0,75" << none;
        QTest::newRow("1, -10: b on the range label") << "1"
                                                      << "-10" << labelOfB;
        QTest::newRow("1, -100") << "1"
                                 << "-100" << labelOfB;
        QTest::newRow("1, -1000") << "1"
                                  << "-1000" << labelOfB;
        QTest::newRow("1, -1E+7") << "1"
                                  << "-1E+7" << labelOfB;
        QTest::newRow("1, 9,99: b on the range label 10") << "1"
                                                          << "9,99" << none;
        QTest::newRow("1, 99: b on the range label 100") << "1"
                                                         << "99" << none;
        QTest::newRow("1, -9,5: b on the range label -10") << "1"
                                                           << "-9,5" << none;
        QTest::newRow("-0,5, -8: the root off the panel") << "-0,5"
                                                          << "-8" << root;
        QTest::newRow("1000, 5: the line on the y axis under 0,0") << "1000"
                                                                   << "5" << none;
        QTest::newRow("1e-300, 1: the line under X") << "1e-300"
                                                     << "1" << root;
        QTest::newRow("3,7, -2,4: a tick and the line under 0 and 0,6") << "3,7"
                                                                        << "-2,4" << none;
        // One row a rule.
        QTest::newRow("nothing to mend") << "1"
                                         << "5" << none;
        QTest::newRow("b moves down, clear of the x-intercept label") << "-4"
                                                                      << "-1,36" << none;
        QTest::newRow("the x-intercept label slides in from the right edge") << "0,5"
                                                                             << "-7,5" << none;
        QTest::newRow("the x-intercept label past the axis' end") << "0,65"
                                                                  << "-10" << labelOfB;
        QTest::newRow("b stays inside the panel") << "1"
                                                  << "-99,5" << none;
        QTest::newRow("b too small to scale") << "1"
                                              << "5e-324" << root;
        QTest::newRow("long captions") << "1"
                                       << "-123456789" << none;
        QTest::newRow("a long caption of b") << "0"
                                             << "-0,000123456789012345" << root;
        QTest::newRow("range -1E+308") << "0"
                                       << "-1e308" << both;
        // Fifteen digits after a comma, which Qt's line breaker breaks after.
        QTest::newRow("1, 1/3: b of fifteen digits") << "1"
                                                     << "1/3" << none;
        QTest::newRow("0, 2/3") << "0"
                                << "2/3" << root;
        QTest::newRow("-3, 1/7") << "-3"
                                 << "1/7" << none;
        // The longest texts each format makes: a minus, fifteen digits and an
        // exponent.
        QTest::newRow("b -1,23456789012345E-100") << "1"
                                                  << "-1,23456789012345E-100" << none;
        QTest::newRow("the x-intercept -1,23456789012345E+15") << "1"
                                                               << "1,23456789012345E+15" << none;
        QTest::newRow("the x-intercept -123456789012345,0") << "-1"
                                                            << "-123456789012345" << none;
        QTest::newRow("the range -1000000 and b -123456,789012345") << "1"
                                                                    << "-123456,789012345" << none;
        QTest::newRow("the range -1E+100 and b -1,23456789012345E+99") << "1"
                                                                       << "-1,23456789012345E+99" << none;
    }
    void everyCaptionReadsWholeUncrossedAndApart() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(QStringList, hidden);
        const QImage image = plot(k, b);
        for (int i = 0; i < 7; ++i) {
            const QString name = QString("Label1(%1)").arg(i);
            QVERIFY2(shown->widget(name.toUtf8().constData())->isVisible() == !hidden.contains(name),
                     qPrintable(name + (hidden.contains(name) ? " is shown" : " is hidden")));
        }

        std::vector<ShownCaption> captions;
        const QString problem = captionsProblem(image, panelCaptions(*shown), captions);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // The white reaches two pixels from every glyph, round as a disc, so
        // that a line beneath a caption stops that far short of its glyphs.
        QImage glyphs(image.size(), QImage::Format_Mono);
        glyphs.fill(0);
        for (const ShownCaption& caption : captions)
            for (const QPoint& p : caption.glyphs) glyphs.setPixel(p, 1);
        for (const ShownCaption& caption : captions)
            for (const QPoint& p : caption.glyphs)
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const QPoint q = p + QPoint(dx, dy);
                        if (dx * dx + dy * dy > 5 || !image.rect().contains(q) || glyphs.pixelIndex(q) == 1)
                            continue;
                        QVERIFY2(image.pixel(q) == 0xffffffff,
                                 qPrintable(QString("%1 leaves %2,%3 beside its glyphs unwhite")
                                                .arg(caption.name)
                                                .arg(q.x())
                                                .arg(q.y())));
                    }

        // Without the captions only the pixels within two of a glyph change.
        const QImage bare = withoutCaptions();
        QImage nearGlyphs(image.size(), QImage::Format_Mono);
        nearGlyphs.fill(0);
        for (const ShownCaption& caption : captions)
            for (const QPoint& p : caption.glyphs)
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (image.rect().contains(p + QPoint(dx, dy)))
                            nearGlyphs.setPixel(p + QPoint(dx, dy), 1);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != bare.pixel(x, y))
                    QVERIFY2(nearGlyphs.pixelIndex(x, y) == 1,
                             qPrintable(QString("a caption's white reaches %1,%2").arg(x).arg(y)));
    }

    void thePanelTellsAScreenReaderWhatItShows() {
        plot("1", "5");
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(shown->widget("Picture1"));
        QCOMPARE(panel->text(QAccessible::Description),
                 QString("Прямая y = x + 5 пересекает ось Y в точке 5, ось X в точке -5,0."));
        plot("0", "5");
        QCOMPARE(panel->text(QAccessible::Description),
                 QString("Прямая y = 5 параллельна оси X и не пересекает её."));

        // The words tell the x-intercept as a number only when its label
        // shows it, and the numbers typed as the pupil typed them.
        plot("1", "5e-324");
        QVERIFY(!shown->widget("Label1(6)")->isVisible());
        QCOMPARE(panel->text(QAccessible::Description),
                 QString("Прямая y = x + 5E-324 пересекает ось Y в точке 5E-324, "
                         "ось X почти в начале координат."));
        plot("-0,5", "-8");
        QVERIFY(!shown->widget("Label1(6)")->isVisible());
        QCOMPARE(
            panel->text(QAccessible::Description),
            QString("Прямая y = -0,5x - 8 пересекает ось Y в точке -8, ось X далеко за пределами рисунка."));
        // The label rounds 10 / 0,65 = 15,384615...; the words say so.
        plot("0,65", "-10");
        QCOMPARE(shown->widget<QLabel>("Label1(6)")->text(), QString("15,4"));
        QCOMPARE(panel->text(QAccessible::Description),
                 QString("Прямая y = 0,65x - 10 пересекает ось Y в точке -10, ось X в точке ≈15,3846."));
        plot("1.0000000000000002", "5");
        QCOMPARE(
            panel->text(QAccessible::Description),
            QString("Прямая y = 1,0000000000000002x + 5 пересекает ось Y в точке 5, ось X в точке -5,0."));
    }

    void eachPressRedrawsFromTheCurrentTexts() {
        const QImage first = plot("2", "3");
        // Images are compared pixel for pixel. Coming back to the first texts after a different
        // graph must give the first image again, which fails if anything of the earlier line, tick
        // or caption stays behind.
        QCOMPARE(plot("2", "3"), first);
        const QImage other = plot("2", "-3");
        QVERIFY(other != first);
        QCOMPARE(plot("2", "3"), first);
    }

    void enterInEitherBoxPlotsOnceTheButtonIsShown() {
        // Text2 is still empty, so Enter must not draw a graph from k alone.
        shown->type("Text1", "2");
        QTest::keyClick(shown->widget("Text1"), Qt::Key_Return);
        QVERIFY(!shown->widget("Picture1")->isVisible());

        shown->type("Text2", "4");
        QTest::keyClick(shown->widget("Text2"), Qt::Key_Return);
        QVERIFY(shown->widget("Picture1")->isVisible());
        QCOMPARE(shown->controls.Label1(6).caption(), std::string("-2,0"));

        // The old digit is deleted first, because typing adds to what the box holds. The root then
        // moves from -4 / 2 = -2,0 to -4 / 4 = -1,0, which shows that the second Enter, the one of
        // the number pad, has drawn again.
        QTest::keyClick(shown->widget("Text1"), Qt::Key_Backspace);
        shown->type("Text1", "4");
        QTest::keyClick(shown->widget("Text1"), Qt::Key_Enter);
        QCOMPARE(shown->controls.Label1(6).caption(), std::string("-1,0"));
    }

    void aNumberTooLargeOrADivisionByZeroIsToldAndFadesTheEarlierGraph_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("message");
        const QString tooLarge = "Слишком большое число. Введите k и b поменьше.";
        const QString byZero = "На ноль делить нельзя.";
        QTest::newRow("k 1e400") << "1e400"
                                 << "5" << tooLarge;
        QTest::newRow("b -1e400") << "1"
                                  << "-1e400" << tooLarge;
        // 1,7e308 is itself a valid double, but the range for it would have to be 1E+309, which is
        // not. 1e308 is still accepted elsewhere in these tests, being a range of its own.
        QTest::newRow("b beyond every range") << "1"
                                              << "1,7e308" << tooLarge;
        QTest::newRow("k a quotient beyond double") << "1e300/1e-300"
                                                    << "5" << tooLarge;
        QTest::newRow("k 1/0") << "1/0"
                               << "5" << byZero;
        QTest::newRow("b 0/0") << "1"
                               << "0/0" << byZero;
    }
    void aNumberTooLargeOrADivisionByZeroIsToldAndFadesTheEarlierGraph() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(QString, message);

        // The first press: the screen stays in its Ready state.
        enterTexts(k, b);
        QCOMPARE(shown->pressExpectingMessage(), "Построение графика линейной функции|" + message);
        QVERIFY(shown->widget("Command1")->isVisible());
        QVERIFY(!shown->widget("Picture1")->isVisible());

        // After a graph: the same graph, drawn halfway to white and told as
        // the earlier one, until the next press that draws.
        const QImage before = plot("1", "5");
        const QString description = spokenDescription();
        // Two refusals in a row, each compared with the same unfaded image: a second one must not
        // fade the graph further, nor put the words for an earlier graph in front twice.
        for (int refusal = 0; refusal < 2; ++refusal) {
            enterTexts(k, b);
            QCOMPARE(shown->pressExpectingMessage(), "Построение графика линейной функции|" + message);
            const QString fading = checkFadedHalfway(before, grabPanel());
            QVERIFY2(fading.isEmpty(), qPrintable(fading));
            QCOMPARE(shown->controls.Label1(6).caption(), std::string("-5,0"));
            // The left end of the line for y = x + 5, unchanged by the refusal. It starts at x =
            // 240 twips, 3480 left of the origin, so y = 2520 - 1230 + 3480 = 4770.
            QCOMPARE(shown->controls.Line3.y1(), 4770.0f);
            QCOMPARE(spokenDescription(), "Прежний график: " + description);
        }
        // The next accepted press has to undo the fading completely, down to the last pixel and
        // word.
        QCOMPARE(plot("1", "5"), before);
        QCOMPARE(spokenDescription(), description);
    }

    // Cut at Qt's default limit of 32,767 characters, the pasted number would
    // read as 1E+32766 and be refused as too large.
    void aLongPasteIsTakenWhole_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("b, one written with 40 000 zeros") << "Text2"
                                                          << "Label1(4)"
                                                          << "1";
        QTest::newRow("k, one written with 40 000 zeros") << "Text1"
                                                          << "Label1(6)"
                                                          << "-5,0";
    }
    void aLongPasteIsTakenWhole() {
        QFETCH(QString, box);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        // A one, 40 000 zeros and an exponent that takes them all back, so the value is exactly 1
        // if nothing is lost. The text is 40 008 characters long.
        const QString one = "1" + QString(40000, '0') + "e-40000";

        enterTexts("1", "5");
        auto* edit = shown->widget<QLineEdit>(box.toUtf8().constData());
        // The box already holds a number from enterTexts(); selecting it makes the paste replace
        // it instead of adding to it.
        edit->selectAll();
        QGuiApplication::clipboard()->setText(one);
        QTest::keySequence(edit, QKeySequence::Paste);
        // The length is compared first, so a cut text is reported by two short numbers.
        QCOMPARE(edit->text().size(), one.size());
        QVERIFY(edit->text() == one);

        shown->pressExpectingGraph();
        QCOMPARE(QString::fromStdString(shown->form->get<runtime::Label>(label.toStdString()).caption()),
                 caption);
    }

    void thePaperIsRuledAtEveryCellOfEveryRange_data() {
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("cell");
        // b a third of the range keeps the line off every rule; a cell is a
        // tenth of the range.
        const struct {
            const char *range, *b, *cell;
        } ranges[] = {
            {"10", "3,3", "1"}, {"100", "33", "10"}, {"1000", "330", "100"}, {"1E+20", "3,3e19", "1E+19"}};
        for (const auto& range : ranges)
            QTest::newRow(qPrintable(QStringLiteral("range %1").arg(range.range)))
                << QString(range.b) << QStringLiteral("Клетка — %1.").arg(range.cell);
    }
    void thePaperIsRuledAtEveryCellOfEveryRange() {
        QFETCH(QString, b);
        QFETCH(QString, cell);
        // A flat line keeps clear of the rows and columns read.
        const QImage plain = plot("0", b);
        const QString plainDescription = spokenDescription();
        QVERIFY(!plainDescription.contains(QStringLiteral("Клетка")));
        // Before the paper is turned on, neither rule colour may occur in the row read later;
        // otherwise the checks below could count pixels that are not rules.
        QCOMPARE(where(plain, kCellRule, true, 290).size() + where(plain, kFifthRule, true, 290).size(), 0u);

        toggleGrid();
        const QImage ruled = grabPanel();
        // A row and a column between the rules, clear of every caption.
        checkRules(where(ruled, kCellRule, true, 290), where(ruled, kFifthRule, true, 290), kAxisColumn,
                   ruled.width());
        // A failure inside checkRules() returns only from there; without this the test would run
        // on and report follow-up errors.
        if (QTest::currentTestFailed()) return;
        checkRules(where(ruled, kCellRule, false, 404), where(ruled, kFifthRule, false, 404), kAxisRow,
                   ruled.height());
        if (QTest::currentTestFailed()) return;
        QCOMPARE(spokenDescription(), plainDescription + " " + cell);

        // The paper lies beneath the axes: they stay black where they cross it.
        QVERIFY(QColor(ruled.pixel(248, 290)).value() < 60);
        QVERIFY(QColor(ruled.pixel(404, 167)).value() < 60);

        toggleGrid();
        // Turning the paper off must restore the picture exactly, including the captions that may
        // have made room for the axes' numbers.
        QCOMPARE(grabPanel(), plain);
        QCOMPARE(spokenDescription(), plainDescription);
    }

    // Zoomed, the rules stay as crisp: each a run of whole pixels of its own
    // colour, as wide as the zoom makes a pixel, with nothing blended beside it.
    void theRulesStayCrispAtEveryZoom_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("width");
        QTest::newRow("150 %") << 150 << 2;
        QTest::newRow("200 %") << 200 << 2;
        QTest::newRow("300 %") << 300 << 3;
    }
    void theRulesStayCrispAtEveryZoom() {
        QFETCH(int, zoom);
        QFETCH(int, width);
        plot("0", "3,3");
        toggleGrid();
        shown->form->setZoom(zoom);
        const QImage ruled = grabPanel();
        // The row between two rules, 290 at 100 %, scaled to the zoom: 435 at 150 %, where a rule
        // of 1.5 pixels is expected to be drawn as 2.
        const int row = 290 * zoom / 100;
        int runs = 0;
        // Goes through the row by runs of equal colour, x jumping to the end of each run. A run in
        // a rule's colour must have the exact width; anything else must be pure white, so a single
        // half-tinted pixel beside a rule fails. Runs starting within a rule's width of the y axis
        // are exempt, because the axis has its own colours.
        for (int x = 0; x < ruled.width();) {
            const QRgb colour = ruled.pixel(x, row);
            int end = x;
            while (end < ruled.width() && ruled.pixel(end, row) == colour) ++end;
            const bool axis = std::abs(x - 248 * zoom / 100) <= width;
            if (colour == kCellRule || colour == kFifthRule) {
                QVERIFY2(end - x == width,
                         qPrintable(QStringLiteral("a rule %1 px wide at %2").arg(end - x).arg(x)));
                ++runs;
            } else if (!axis) {
                QVERIFY2(colour == 0xffffffff,
                         qPrintable(QStringLiteral("%1 blended at %2").arg(colour, 0, 16).arg(x)));
            }
            x = end;
        }
        // The 31 rules across the panel, that under the y axis aside.
        QCOMPARE(runs, 30);
    }

    // Keys walk a point along the line, its readout beside it in school
    // notation.
    void theKeysWalkAPointAlongTheLine_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        // H Home, E End, r and l Right and Left, R and L with Shift, u Up
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("readout");
        // A plain arrow moves a tenth of a cell and one with Shift a whole cell; the first arrow
        // only places the point on the y axis. In a range of 100 a cell is 10, so two steps right
        // give x = 2 and y = 52. On the line with k = 100 Up moves y by 0.1, and two presses give
        // y = 0.2 at x = 0.002.
        const struct {
            const char *name, *k, *b, *keys, *readout;
        } walks[] = {
            {"Home on the y axis", "1", "5", "H", "(0; 5)"},
            {"the first arrow starts there", "1", "5", "r", "(0; 5)"},
            {"a step right", "1", "5", "Hr", "(0,1; 5,1)"},
            {"a cell left", "2", "-3", "HL", "(-1; -5)"},
            {"End on the x axis", "1", "5", "E", "(-5; 0)"},
            {"a third, rounded", "1/3", "0", "Hr", "(0,1; ≈0,0333)"},
            {"range 100", "1", "50", "Hrr", "(2; 52)"},
            // The drawn line ends 240 twips from either side: 3480 and 3720 twips, 14,15 and 15,12 cells.
            {"held at the left end", "0", "1", "LLLLLLLLLLLLLLLLLLLL", "(-14,1; 1)"},
            {"held at the right end", "0", "1", "RRRRRRRRRRRRRRRRRRRR", "(15,1; 1)"},
            {"a steep line steps up in y", "100", "0", "Huu", "(0,002; 0,2)"},
        };
        for (const auto& walk : walks)
            QTest::newRow(walk.name) << QString(walk.k) << QString(walk.b) << QString(walk.keys)
                                     << QString::fromUtf8(walk.readout);
    }
    void theKeysWalkAPointAlongTheLine() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(QString, keys);
        QFETCH(QString, readout);
        plot(k, b);
        QWidget* panel = shown->widget("Picture1");
        panel->setFocus();
        for (const QChar key : keys) {
            // Letters not named in the chain fall through to Left, so a new letter in the table
            // needs its own branch. H and E are capitals without meaning Shift, which is why the
            // modifier excludes them.
            const Qt::Key code = key == 'H'                    ? Qt::Key_Home
                                 : key == 'E'                  ? Qt::Key_End
                                 : key == 'u'                  ? Qt::Key_Up
                                 : key.toLower() == QChar('r') ? Qt::Key_Right
                                                               : Qt::Key_Left;
            QTest::keyClick(panel, code,
                            key.isUpper() && key != 'H' && key != 'E' ? Qt::ShiftModifier : Qt::NoModifier);
        }
        const runtime::Label& label = shown->controls.Readout;
        QVERIFY(label.visible());
        QCOMPARE(QString::fromStdString(label.caption()), readout);

        // The point is drawn in the readout's red, and the readout keeps every
        // rule of the captions.
        const QImage image = grabPanel();
        std::vector<ShownCaption> captions;
        std::vector<const QLabel*> labels = panelCaptions(*shown);
        // The readout is added to the panel's captions, so it is checked for overlap against them
        // and they against it.
        labels.push_back(shown->widget<QLabel>("Readout"));
        const QString problem = captionsProblem(image, labels, captions);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(countPixels(image, image.rect(), [](QColor c) { return c == QColor(160, 0, 0); }) > 20,
                 true);

        // Escape has to remove both parts, the label and the red point. Comparing with the exact
        // colour over the whole panel finds a remnant of either.
        QTest::keyClick(panel, Qt::Key_Escape);
        QVERIFY(!label.visible());
        QCOMPARE(countPixels(grabPanel(), image.rect(), [](QColor c) { return c == QColor(160, 0, 0); }), 0);
        // The next press draws the line without it.
        QTest::keyClick(panel, Qt::Key_Home);
        QVERIFY(label.visible());
        plot(k, b);
        QVERIFY(!label.visible());
        QCOMPARE(countPixels(grabPanel(), image.rect(), [](QColor c) { return c == QColor(160, 0, 0); }), 0);
    }

    // The mouse over the panel puts a point on the line at the pointer's x, or
    // at its y on a steep line, snapped to a step, at every zoom.
    void theMouseOverThePanelPutsAPointOnTheLine_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("pointer");  // in pixels at 100 %
        QTest::addColumn<QString>("readout");
        QTest::addColumn<QPointF>("point");  // in twips
        // A step is 24,6 twips, x from 3720 to the right and y from 2520 up.
        const struct {
            const char *name, *k, *b;
            int zoom;
            QPoint pointer;
            const char* readout;
            QPointF point;
        } points[] = {
            {"the pointer's x, on a step", "1", "5", 100, {281, 10}, "(2; 7)", {4212, 798}},
            {"between steps, nearer the next", "1", "5", 100, {282, 160}, "(2,1; 7,1)", {4236.6, 773.4}},
            {"left of the line's end, held there", "1", "5", 100, {3, 100}, "(-14,1; -9,1)", {251.4, 4758.6}},
            {"steep: the pointer's y", "10", "0", 100, {10, 135}, "(0,2; 2)", {3769.2, 2028}},
            // Left of the y axis, which the offscreen screen still shows at 200 %.
            {"at 200 %", "1", "5", 200, {100, 60}, "(-9; -4)", {1506, 3504}},
            {"at 150 %, steep", "10", "0", 150, {10, 135}, "(0,2; 2)", {3769.2, 2028}},
        };
        for (const auto& p : points)
            QTest::newRow(p.name) << QString(p.k) << QString(p.b) << p.zoom << p.pointer
                                  << QString::fromUtf8(p.readout) << p.point;
    }
    void theMouseOverThePanelPutsAPointOnTheLine() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(int, zoom);
        QFETCH(QPoint, pointer);
        QFETCH(QString, readout);
        QFETCH(QPointF, point);
        plot(k, b);
        shown->form->setZoom(zoom);
        const double scale = zoom / 100.0;
        QWidget* inside = shown->widget("Picture1_inside");
        QTest::mouseMove(inside, (QPointF(pointer) * scale).toPoint());
        const runtime::Label& label = shown->controls.Readout;
        QVERIFY(label.visible());
        QCOMPARE(QString::fromStdString(label.caption()), readout);
        // The dot is drawn at its point, in the readout's red.
        const QImage image = grabPanel();
        const QPoint centre = (point / kTwipsPerPixel * scale).toPoint();
        QCOMPARE(QColor(image.pixel(centre)), QColor(160, 0, 0));

        // Leaving the panel hides it.
        QTest::mouseMove(shown->widget("Text1"));
        QVERIFY(!label.visible());
        QCOMPARE(countPixels(grabPanel(), image.rect(), [](QColor c) { return c == QColor(160, 0, 0); }), 0);
    }

    void aClickHoldsThePointUntilTheNextClickPressOrEscape() {
        plot("1", "5");
        QWidget* inside = shown->widget("Picture1_inside");
        const runtime::Label& label = shown->controls.Readout;
        auto readout = [&label] {
            return label.visible() ? QString::fromStdString(label.caption()) : QString();
        };
        // Over a caption the pointer is over the panel all the same.
        const QWidget* rangeTop = shown->widget("Label1(3)");
        QTest::mouseMove(inside, rangeTop->geometry().center());
        QCOMPARE(readout().isEmpty(), false);

        QTest::mouseClick(inside, Qt::LeftButton, {}, QPoint(281, 10));
        QCOMPARE(readout(), QStringLiteral("(2; 7)"));
        QTest::mouseMove(inside, QPoint(300, 10));
        QCOMPARE(readout(), QStringLiteral("(2; 7)"));
        QTest::mouseMove(shown->widget("Text1"));
        QCOMPARE(readout(), QStringLiteral("(2; 7)"));
        // The next click moves it and holds it there.
        QTest::mouseClick(inside, Qt::LeftButton, {}, QPoint(300, 10));
        QCOMPARE(readout(), QStringLiteral("(3,2; 8,2)"));
        // Escape lets it go, and it follows the mouse again.
        QVERIFY(shown->widget("Picture1")->hasFocus());
        QTest::keyClick(shown->widget("Picture1"), Qt::Key_Escape);
        QCOMPARE(readout(), QString());
        QTest::mouseMove(inside, QPoint(281, 10));
        QCOMPARE(readout(), QStringLiteral("(2; 7)"));
        // A point walked by the keys stays where they put it.
        QTest::keyClick(shown->widget("Picture1"), Qt::Key_Home);
        QTest::mouseMove(inside, QPoint(300, 10));
        QCOMPARE(readout(), QStringLiteral("(0; 5)"));
        // The next press draws the line without it, and the mouse is free.
        QTest::mouseClick(inside, Qt::LeftButton, {}, QPoint(300, 10));
        plot("1", "5");
        QCOMPARE(readout(), QString());
        QTest::mouseMove(inside, QPoint(281, 10));
        QCOMPARE(readout(), QStringLiteral("(2; 7)"));
    }

    // Before the first graph, and while the panel is hidden, the mouse puts
    // no point anywhere.
    void noPointWithoutAGraph() {
        QWidget* inside = shown->widget("Picture1_inside");
        QTest::mouseMove(inside, QPoint(281, 10));
        QTest::mouseClick(inside, Qt::LeftButton, {}, QPoint(281, 10));
        QVERIFY(!shown->controls.Readout.visible());
    }

    // The axes' numbers at every fifth cell keep every rule of the captions: a
    // number that would run into another caption or out of the panel is left
    // out, and the others stand at their ticks.
    void theAxesAreNumberedAtEveryFifthCell_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QStringList>("numbers");  // x axis, left to right, then y axis, top down
        QTest::newRow("range 10, -15 out of the panel")
            << "0"
            << "3,3" << QStringList{"-10", "-5", "5", "10", "15", "5", "-5"};
        // The line crosses the x axis at -5 and the y axis at 5, through the
        // numbers there.
        QTest::newRow("y = x + 5: the line through -5 and 5, which are left out")
            << "1"
            << "5" << QStringList{"-10", "5", "10", "15", "-5"};
        QTest::newRow("b on the -5 of the y axis, the line through 5 of the x axis: both left out")
            << "1"
            << "-5" << QStringList{"-10", "-5", "10", "15", "5"};
        QTest::newRow("range 1E+20, ±1,5E+20 too wide")
            << "0"
            << "3,3e19" << QStringList{"-1E+20", "-5E+19", "5E+19", "1E+20", "5E+19", "-5E+19"};
    }
    void theAxesAreNumberedAtEveryFifthCell() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(QStringList, numbers);
        plot(k, b);
        toggleGrid();
        QImage panel = grabPanel();
        std::vector<ShownCaption> captions;
        const QString problem = captionsProblem(panel, panelCaptions(*shown), captions);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        struct Number {
            QString text;
            QPoint ink;
            bool onX;
        };
        std::vector<Number> shownNumbers;
        for (const ShownCaption& caption : captions) {
            if (!caption.name.startsWith(QStringLiteral("AxisNumber"))) continue;
            const QString text = caption.name.section(QStringLiteral("«"), 1).chopped(1);
            // A number of the x axis stands just below it, one of the y axis
            // just left of it.
            const bool onX = caption.ink.top() > 167 && caption.ink.top() - 167 <= 8;
            QVERIFY2(onX || (caption.ink.right() < 248 && 248 - caption.ink.right() <= 8),
                     qPrintable(caption.name));
            shownNumbers.push_back({text, caption.ink.center(), onX});
        }
        std::sort(shownNumbers.begin(), shownNumbers.end(), [](const Number& a, const Number& c) {
            if (a.onX != c.onX) return a.onX;
            return a.onX ? a.ink.x() < c.ink.x() : a.ink.y() < c.ink.y();
        });
        QStringList seen;
        for (const Number& number : shownNumbers) seen << number.text;
        QCOMPARE(seen, numbers);
        // Each stands at its own tick: 16.4 pixels a cell, five cells a number.
        for (const Number& number : shownNumbers) {
            const double fromOrigin = number.onX ? number.ink.x() - 248.0 : 168.0 - number.ink.y();
            const double fifths = fromOrigin / (5 * kCellPixels);
            QVERIFY2(std::fabs(fifths - std::round(fifths)) * 5 * kCellPixels <= 2.0,
                     qPrintable(number.text));
        }

        toggleGrid();
        for (int i = 0; i < form1::Form1::kAxisNumbers; ++i)
            QVERIFY(!shown->controls.AxisNumber(i).visible());
    }

    void aPressWithThePaperOnTellsItsOwnCell() {
        plot("1", "5");
        toggleGrid();
        QVERIFY(spokenDescription().endsWith(QStringLiteral(" Клетка — 1.")));
        // The range changes from 10 to 1000, so the cell in the words must change from 1 to 100
        // without the paper being turned off and on.
        plot("1", "500");
        QVERIFY(spokenDescription().endsWith(QStringLiteral(" Клетка — 100.")));
        // A refused press keeps the earlier graph, faded, its paper and its cell.
        enterTexts("1", "1/0");
        shown->pressExpectingMessage();
        QVERIFY(spokenDescription().startsWith(QStringLiteral("Прежний график: ")));
        QVERIFY(spokenDescription().endsWith(QStringLiteral(" Клетка — 100.")));
        QVERIFY(!shown->controls.Picture1.paper().empty());
        // Turned off then, the cell goes and the earlier graph stays told.
        toggleGrid();
        QVERIFY(spokenDescription().startsWith(QStringLiteral("Прежний график: ")));
        QVERIFY(!spokenDescription().contains(QStringLiteral("Клетка")));
    }

    void theMenuItemIsOffAtStartAndChecksWithCtrlG() {
        plot("1", "5");
        auto* item = shown->widget("Picture1")->findChild<QAction*>(QStringLiteral("showGrid"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Сетка"));
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        // The key goes to a text box, not to the panel, so the shortcut has to work while the user
        // is typing.
        QTest::keyClick(shown->widget("Text1"), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(item->isChecked());
        QVERIFY(!where(grabPanel(), kFifthRule, true, 290).empty());
    }

    void aCopyShowsThePaper() {
        plot("0", "3,3");
        toggleGrid();
        app::copyPicture(shown->controls.Picture1);
        const QImage copied = QImage::fromData(
            QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), "PNG");
        QVERIFY(!copied.isNull());
        // The copy is drawn at twice the size; its rules are as crisp.
        const QImage image = copied.convertToFormat(QImage::Format_ARGB32);
        int fifths = 0;
        // At twice the size row 290 becomes 580. Six darker rules lie clear of the y axis, at
        // cells ±5, ±10 and ±15, so even one matching pixel for each reaches the limit of 6.
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, 2 * 290) == kFifthRule) ++fifths;
        QVERIFY2(fifths >= 6, qPrintable(QString::number(fifths)));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->text().endsWith(QStringLiteral(" Клетка — 1.")));
    }

private:
    // Switches to the opposite state and does not set one. A new form starts with the paper off,
    // so the first call turns it on and the second off.
    void toggleGrid() {
        auto* item = shown->widget("Picture1")->findChild<QAction*>(QStringLiteral("showGrid"));
        QVERIFY(item);
        item->trigger();
    }

    void enterTexts(const QString& k, const QString& b) {
        // Both boxes are emptied first, so typing starts afresh after an earlier graph. An empty b
        // then leaves its box blank, which a row of the first test relies on.
        shown->widget<QLineEdit>("Text1")->clear();
        shown->type("Text1", k);
        shown->widget<QLineEdit>("Text2")->clear();
        shown->type("Text2", b);
    }

    // Grabs the inner widget, not Picture1 itself, so pixel (0, 0) is the origin of the frame's
    // coordinates and no border shifts the columns and rows used in the tests.
    QImage grabPanel() const { return shown->widget("Picture1_inside")->grab().toImage(); }

    // Where the line shows no navy along its visible length, between its
    // fixed ends, but for where it runs under a tick or under a caption of
    // its own; empty where it is whole.
    QString gapInTheLine(const QImage& image, const Frame::Line& line) const {
        std::vector<QRect> captions;
        for (int i = 0; i < 7; ++i) {
            auto* label = shown->widget<QLabel>(QString("Label1(%1)").arg(i).toUtf8().constData());
            if (label->isVisible()) captions.push_back(glyphsOf(label).ink.adjusted(-3, -3, 3, 3));
        }
        const bool steep = std::fabs(line.k) > 1.0;
        const int steps = steep ? image.height() : image.width();
        int sampled = 0;
        for (int i = 2; i < steps - 2; ++i) {
            const double along = (i + 0.5) * kTwipsPerPixel;
            const double x = steep ? line.xAt(along) : along, y = steep ? along : line.yAt(along);
            if (x < Frame::kLineLeft + 30 || x > Frame::kLineRight - 30 || y < 30 ||
                y > image.height() * kTwipsPerPixel - 30)
                continue;
            if (underATick(x, y, line)) continue;
            const int px = int(std::floor(x / kTwipsPerPixel)), py = int(std::floor(y / kTwipsPerPixel));
            if (std::any_of(captions.begin(), captions.end(),
                            [&](QRect box) { return box.contains(px, py); }))
                continue;
            if (countPixels(image, QRect(px - 1, py - 1, 3, 3), isNavy) == 0)
                return QString("no navy near %1,%2 px").arg(px).arg(py);
            ++sampled;
        }
        return sampled > 100 ? QString() : QString("only %1 pixels of the line seen").arg(sampled);
    }

    // The axes' numbers that show, read as theAxesAreNumberedAtEveryFifthCell
    // reads them: the x axis's from left to right, then the y axis's from
    // the top down.
    QStringList axisNumbersShown(const QImage& panel) const {
        std::vector<ShownCaption> captions;
        const QString problem = captionsProblem(panel, panelCaptions(*shown), captions);
        if (!problem.isEmpty()) return {problem};
        std::vector<std::pair<QPoint, QString>> onX, onY;
        for (const ShownCaption& caption : captions) {
            if (!caption.name.startsWith(QStringLiteral("AxisNumber"))) continue;
            const QString text = caption.name.section(QStringLiteral("«"), 1).chopped(1);
            const bool belowTheXAxis = caption.ink.top() > 167 && caption.ink.top() - 167 <= 8;
            (belowTheXAxis ? onX : onY).emplace_back(caption.ink.center(), text);
        }
        std::sort(onX.begin(), onX.end(),
                  [](const auto& a, const auto& c) { return a.first.x() < c.first.x(); });
        std::sort(onY.begin(), onY.end(),
                  [](const auto& a, const auto& c) { return a.first.y() < c.first.y(); });
        QStringList seen;
        for (const auto& number : onX) seen << number.second;
        for (const auto& number : onY) seen << number.second;
        return seen;
    }

    QString spokenDescription() const {
        return QAccessible::queryAccessibleInterface(shown->widget("Picture1"))
            ->text(QAccessible::Description);
    }

    // The panel as it is, its captions hidden for the moment.
    QImage withoutCaptions() {
        std::vector<runtime::Label*> hiddenNow;
        // Only labels visible now are hidden and remembered. Showing all seven again afterwards
        // would bring up those that the graph had hidden on purpose and falsify later checks.
        for (int i = 0; i < 7; ++i)
            if (shown->controls.Label1(i).visible()) {
                shown->controls.Label1(i).setVisible(false);
                hiddenNow.push_back(&shown->controls.Label1(i));
            }
        QImage bare = grabPanel();
        for (runtime::Label* label : hiddenNow) label->setVisible(true);
        return bare;
    }

    // Leaves the form showing the new graph, so a test may ignore the image and go on to keys, the
    // menu item or the description. The texts must be ones that give a graph; input that is
    // refused goes through enterTexts() and pressExpectingMessage().
    QImage plot(const QString& k, const QString& b) {
        enterTexts(k, b);
        shown->pressExpectingGraph();
        return grabPanel();
    }

    // Holds a form only between init() and cleanup(). Pointers to its widgets and references to
    // its controls must not be kept beyond one test.
    std::unique_ptr<ShownForm1> shown;
};

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates for it has to
// be included here, after the definition.
LINEPLOT_TEST_MAIN(TestPanel)
#include "tst_panel.moc"
