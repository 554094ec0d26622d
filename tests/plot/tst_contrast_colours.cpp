// The colours «Контрастные цвета» darkens: WCAG's contrast on white, worked
// out by hand for each row, and the hue kept.
#include <QtTest>

#include "plot/contrast_colours.h"

Q_DECLARE_METATYPE(plot::Colour)

class TestContrastColours : public QObject {
    Q_OBJECT

private slots:
    // Green (0, 192, 0) has a luminance of 0.7152 * 0.527 = 0.377, 2.5 : 1.
    // 4.5 : 1 needs a luminance of 1.05 / 4.5 - 0.05 = 0.1833 at most, which
    // green reaches at 138 (0.1818, 4.53 : 1) and misses at 139 (0.1847,
    // 4.47 : 1). Orange (255, 128, 0), both scaled by one factor and cut to
    // whole values: (187, 93, 0) stands 4.49 : 1, (186, 93, 0) 4.51 : 1.
    void aColourBelowTheContrastIsDarkenedKeepingItsHue_data() {
        QTest::addColumn<plot::Colour>("colour");
        QTest::addColumn<plot::Colour>("expected");
        QTest::newRow("the layout's green") << plot::Colour{0, 192, 0} << plot::Colour{0, 138, 0};
        QTest::newRow("orange") << plot::Colour{255, 128, 0} << plot::Colour{186, 93, 0};
        // Already 5.1 : 1 and 7.9 : 1: unchanged.
        QTest::newRow("dark green") << plot::Colour{0, 128, 0} << plot::Colour{0, 128, 0};
        QTest::newRow("brown") << plot::Colour{128, 64, 0} << plot::Colour{128, 64, 0};
        // White stands 1 : 1 and has no hue to keep: it goes to the grey of 4.5 : 1.
        QTest::newRow("white") << plot::Colour{255, 255, 255} << plot::Colour{118, 118, 118};
    }
    void aColourBelowTheContrastIsDarkenedKeepingItsHue() {
        QFETCH(plot::Colour, colour);
        QFETCH(plot::Colour, expected);
        const plot::Colour darker = plot::darkenedToContrast(colour);
        QCOMPARE(darker, expected);
        QVERIFY(plot::contrastOnWhite(darker) >= plot::kTextContrast);
    }

    void theRatioIsWcags_data() {
        QTest::addColumn<plot::Colour>("colour");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black") << plot::Colour{0, 0, 0} << 21.0;
        QTest::newRow("white") << plot::Colour{255, 255, 255} << 1.0;
        // 1.05 / (0.2158 + 0.05)
        QTest::newRow("grey 128") << plot::Colour{128, 128, 128} << 3.95;
    }
    void theRatioIsWcags() {
        QFETCH(plot::Colour, colour);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(plot::contrastOnWhite(colour) - ratio) < 0.01,
                 qPrintable(QString::number(plot::contrastOnWhite(colour))));
    }
};

QTEST_APPLESS_MAIN(TestContrastColours)
#include "tst_contrast_colours.moc"
