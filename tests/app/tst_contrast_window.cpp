// «Контрастные цвета» on the panel, read off its pixels: the captions' and
// ticks' colours stand 4.5 : 1 on white keeping their hue, the line and the
// ticks are a pixel thicker, a copy takes them, and turned off the panel is
// as before to the pixel.
#include <QAction>
#include <QtTest>

#include "app/picture_rendering.h"
#include "plot/contrast_colours.h"
#include "tests/form_fixture.h"

namespace {

// A pixel of a caption's or tick's own colour, not blended with the white:
// one of its three components is 0, and the pixel is not grey.
bool solidHue(QRgb pixel) {
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return low == 0 && high >= 60;
}

// The paper's rules as laid out, (222, 226, 234) and every fifth (176, 186,
// 204); a row and a column of the panel's pixels between its rules.
constexpr QRgb kCellRule = 0xffdee2ea;
constexpr QRgb kFifthRule = 0xffb0bacc;
constexpr int kRuleRow = 290, kRuleColumn = 404;

double contrastOf(QRgb pixel) {
    return plot::contrastOnWhite({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

}  // namespace

class TestContrastWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { shown = std::make_unique<ShownForm1>(); }
    void cleanup() { shown.reset(); }

    void theCaptionsAndTicksStandFourAndAHalfToOne() {
        shown->plot("1", "5");
        const QImage before = panel();
        QVERIFY2(lowestSolidContrast(before) < 3, "the layout's green should stand below 3 : 1");
        contrast()->trigger();
        const QImage on = panel();
        QVERIFY2(lowestSolidContrast(on) >= plot::kTextContrast,
                 qPrintable(QString::number(lowestSolidContrast(on))));
        // The green of the range's captions and ticks keeps its hue: green alone.
        int green = 0;
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x)
                if (on.pixel(x, y) == qRgb(0, 138, 0)) ++green;
        QVERIFY2(green > 40, qPrintable(QString::number(green)));

        // A press keeps them.
        shown->plot("-2", "30");
        QVERIFY(lowestSolidContrast(panel()) >= plot::kTextContrast);
        shown->plot("1", "5");
        QCOMPARE(panel(), on);

        // Turned off, the panel is as it was.
        contrast()->trigger();
        QCOMPARE(panel(), before);
    }

    // The ticks of the y axis (Line4, Line5 and Line6, of the range's ends
    // and of b, 2 pixels each at the layout) and the line itself (Line3, 2
    // pixels) are a pixel thicker: their ink summed down a column that
    // crosses each, a pixel of full colour counting 1 and one blended with
    // the white its share. The ticks run across x = 3600 to 3840 twips;
    // y = x + 5 crosses the column at x = 5000 twips, where a pixel more of
    // width adds 1.2 pixels of ink down the column (1 over the cosine of its
    // slope, 16.8 pixels a unit up against 24.8 across), less what the
    // anti-aliasing spreads thinner than the colour test sees.
    void theLineAndTheTicksAreAPixelThicker() {
        shown->plot("1", "5");
        const int tickColumn = 3650 / 15, lineColumn = 5000 / 15;
        const auto green = [](QRgb p) { return qGreen(p) > qRed(p) + 20 && qGreen(p) > qBlue(p) + 20; };
        const auto navy = [](QRgb p) { return qBlue(p) > qRed(p) + 20 && qBlue(p) > qGreen(p) + 20; };
        const double tickBefore = inkDown(panel(), tickColumn, green);
        const double lineBefore = inkDown(panel(), lineColumn, navy);
        QVERIFY2(std::abs(tickBefore - 3 * 2) < 0.3, qPrintable(QString::number(tickBefore)));
        contrast()->trigger();
        const double tickAfter = inkDown(panel(), tickColumn, green);
        const double lineAfter = inkDown(panel(), lineColumn, navy);
        QVERIFY2(std::abs(tickAfter - 3 * 3) < 0.3, qPrintable(QString::number(tickAfter)));
        QVERIFY2(lineAfter - lineBefore > 0.8 && lineAfter - lineBefore < 2.0,
                 qPrintable(QString("%1 -> %2").arg(lineBefore).arg(lineAfter)));
    }

    // The squared paper's rules, read along a row and a column that cross
    // every upright and every level rule clear of the captions and of the
    // line y = 3,3: as laid out they stand 1.3 : 1 and 2 : 1 on white, too
    // faint for a projector; in the mode every fifth stands 3 : 1 at least
    // and the others 1.5 : 1, still bluish grey, the fifths the darker.
    void theSquaredPaperStandsOutOnAProjector() {
        shown->plot("0", "3,3");
        shown->pictureItem("showGrid")->trigger();
        const QImage before = panel();
        std::vector<int> cellColumns, fifthColumns, cellRows, fifthRows;
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, kRuleRow) == kCellRule) cellColumns.push_back(x);
            if (before.pixel(x, kRuleRow) == kFifthRule) fifthColumns.push_back(x);
        }
        for (int y = 0; y < before.height(); ++y) {
            if (before.pixel(kRuleColumn, y) == kCellRule) cellRows.push_back(y);
            if (before.pixel(kRuleColumn, y) == kFifthRule) fifthRows.push_back(y);
        }
        // 31 upright rules, the one under the y axis hidden, and 21 level
        // ones, the x axis's showing a pixel below it.
        QCOMPARE(int(cellColumns.size() + fifthColumns.size()), 30);
        QCOMPARE(int(cellRows.size() + fifthRows.size()), 21);
        QCOMPARE(int(fifthColumns.size()), 6);
        QCOMPARE(int(fifthRows.size()), 5);

        contrast()->trigger();
        const QImage on = panel();
        const auto check = [&on](const std::vector<int>& places, bool alongRow, double least, QRgb& seen) {
            for (const int at : places) {
                const QRgb pixel = alongRow ? on.pixel(at, kRuleRow) : on.pixel(kRuleColumn, at);
                if (seen == 0) seen = pixel;
                QVERIFY2(pixel == seen,
                         qPrintable(QString("%1 and %2 at %3").arg(pixel, 0, 16).arg(seen, 0, 16).arg(at)));
                QVERIFY2(contrastOf(pixel) >= least,
                         qPrintable(QString("%1 : 1 at %2").arg(contrastOf(pixel)).arg(at)));
                QVERIFY2(qBlue(pixel) > qGreen(pixel) && qGreen(pixel) > qRed(pixel),
                         qPrintable(QString("%1 is no bluish grey").arg(pixel, 0, 16)));
            }
        };
        QRgb cell = 0, fifth = 0;
        check(cellColumns, true, 1.5, cell);
        check(cellRows, false, 1.5, cell);
        check(fifthColumns, true, 3.0, fifth);
        check(fifthRows, false, 3.0, fifth);
        if (QTest::currentTestFailed()) return;
        QVERIFY(contrastOf(cell) < contrastOf(fifth));
        // The graph keeps standing out above the paper.
        QVERIFY(contrastOf(fifth) < plot::kTextContrast);

        // A copy takes the paper as shown.
        const QImage copy =
            app::renderPicture(shown->controls.Picture1).convertToFormat(QImage::Format_RGB32);
        int fifthsCopied = 0;
        for (int x = 0; x < copy.width(); ++x)
            if (copy.pixel(x, 2 * kRuleRow) == fifth) ++fifthsCopied;
        QCOMPARE(fifthsCopied, 2 * int(fifthColumns.size()));

        // Off again, the paper is as laid out; without it, no rule at all.
        contrast()->trigger();
        QCOMPARE(panel(), before);
        contrast()->trigger();
        shown->pictureItem("showGrid")->trigger();
        const QImage bare = panel();
        for (const std::vector<int>* columns : {&cellColumns, &fifthColumns})
            for (const int x : *columns) QCOMPARE(bare.pixel(x, kRuleRow), qRgb(255, 255, 255));
    }

    // The copy, drawn at twice the size, takes the colours shown.
    void aCopyTakesThePictureAsShown() {
        shown->plot("1", "5");
        contrast()->trigger();
        const QImage copy =
            app::renderPicture(shown->controls.Picture1).convertToFormat(QImage::Format_RGB32);
        QVERIFY(lowestSolidContrast(copy) >= plot::kTextContrast);
    }

private:
    QImage panel() const {
        return shown->widget("Picture1_inside")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QAction* contrast() const { return shown->pictureItem("contrastColours"); }

    // The lowest contrast on white of the captions' and ticks' solid pixels.
    static double lowestSolidContrast(const QImage& image) {
        double lowest = 21;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (solidHue(image.pixel(x, y))) lowest = std::min(lowest, contrastOf(image.pixel(x, y)));
        return lowest;
    }

    // The ink of the pixels of the kind down a column: how far each is from
    // white, 1 for the darkest component at 0.
    template <class Kind>
    static double inkDown(const QImage& image, int x, Kind kind) {
        double ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (kind(pixel)) ink += (255 - std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)})) / 255.0;
        }
        return ink;
    }

    std::unique_ptr<ShownForm1> shown;
};

LINEPLOT_TEST_MAIN(TestContrastWindow)
#include "tst_contrast_window.moc"
