// WCAG's contrast of two colours, each row worked out by hand from the
// guidelines' luminance: 0.2126 R + 0.7152 G + 0.0722 B of the linear
// components, and (lighter + 0.05) / (darker + 0.05).
#include "numbers/contrast_ratio.h"

#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(numbers::Srgb)

class TestContrastRatio : public QObject {
    Q_OBJECT

private slots:
    void luminanceOfTheScreensPrimaries_data() {
        QTest::addColumn<numbers::Srgb>("colour");
        QTest::addColumn<double>("luminance");
        QTest::newRow("black") << numbers::Srgb{0, 0, 0} << 0.0;
        QTest::newRow("white") << numbers::Srgb{255, 255, 255} << 1.0;
        QTest::newRow("red") << numbers::Srgb{255, 0, 0} << 0.2126;
        QTest::newRow("blue") << numbers::Srgb{0, 0, 255} << 0.0722;
        // ((128 / 255 + 0.055) / 1.055)^2.4: above the bend of the curve.
        QTest::newRow("grey 128") << numbers::Srgb{128, 128, 128} << 0.21586;
        // 10 / 255 / 12.92: below it, where the curve is straight.
        QTest::newRow("grey 10") << numbers::Srgb{10, 10, 10} << 0.0030353;
    }
    void luminanceOfTheScreensPrimaries() {
        QFETCH(numbers::Srgb, colour);
        QFETCH(double, luminance);
        QVERIFY2(std::fabs(numbers::relativeLuminance(colour) - luminance) < 1e-5,
                 qPrintable(QString::number(numbers::relativeLuminance(colour), 'g', 8)));
    }

    // Either way round, the lighter over the darker.
    void ratioOfTwoColours_data() {
        QTest::addColumn<numbers::Srgb>("a");
        QTest::addColumn<numbers::Srgb>("b");
        QTest::addColumn<double>("ratio");
        const numbers::Srgb black{0, 0, 0}, white{255, 255, 255}, grey{128, 128, 128}, green{0, 192, 0};
        QTest::newRow("black on white") << black << white << 21.0;
        QTest::newRow("white on black") << white << black << 21.0;
        QTest::newRow("white on white") << white << white << 1.0;
        // 1.05 / 0.42699 and 0.42699 / 0.05.
        QTest::newRow("the layout's green on white") << green << white << 2.4590;
        QTest::newRow("the layout's green on black") << green << black << 8.5399;
        // 0.42699 / 0.26586, neither of them black or white.
        QTest::newRow("the layout's green on grey") << green << grey << 1.6061;
        QTest::newRow("grey on the layout's green") << grey << green << 1.6061;
    }
    void ratioOfTwoColours() {
        QFETCH(numbers::Srgb, a);
        QFETCH(numbers::Srgb, b);
        QFETCH(double, ratio);
        QVERIFY2(std::fabs(numbers::contrastRatio(a, b) - ratio) < 1e-4,
                 qPrintable(QString::number(numbers::contrastRatio(a, b), 'g', 8)));
    }
};

QTEST_APPLESS_MAIN(TestContrastRatio)
#include "tst_contrast_ratio.moc"
