// The panel as the plane of a graph: the y range chosen for an intercept, and
// positions and lines from units to twips and back.
#include "plot/frame.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using plot::Frame;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Seventeen digits tell every double apart, so two texts are equal exactly
// when the values are, and a failure shows both.
QByteArray exactly(double value) {
    return QByteArray::number(value, 'g', 17);
}

Frame frameFor(double b) {
    const std::optional<Frame> frame = Frame::forIntercept(b);
    if (!frame) qFatal("no frame for b = %s", exactly(b).constData());
    return *frame;
}

}  // namespace

class TestFrame : public QObject {
    Q_OBJECT

private slots:
    void rangeOfAnIntercept_data() {
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("range");
        QTest::addColumn<int>("exponent");
        QTest::newRow("0") << 0.0 << true << 10.0 << 1;
        QTest::newRow("the smallest double") << 5e-324 << true << 10.0 << 1;
        QTest::newRow("5") << 5.0 << true << 10.0 << 1;
        QTest::newRow("10") << 10.0 << true << 10.0 << 1;
        QTest::newRow("-10") << -10.0 << true << 10.0 << 1;
        QTest::newRow("a hair above 10") << std::nextafter(10.0, kInfinity) << true << 100.0 << 2;
        QTest::newRow("10.0000001") << 10.0000001 << true << 100.0 << 2;
        QTest::newRow("-10.0000001") << -10.0000001 << true << 100.0 << 2;
        QTest::newRow("1e6") << 1e6 << true << 1e6 << 6;
        QTest::newRow("1000000.5") << 1000000.5 << true << 1e7 << 7;
        // 10^23 lies between two doubles; the range is the nearer, as "1e23"
        // is read, and so is b when a pupil types it.
        QTest::newRow("1e23") << 1e23 << true << 1e23 << 23;
        QTest::newRow("a hair above 1e23") << std::nextafter(1e23, kInfinity) << true << 1e24 << 24;
        QTest::newRow("1e308") << 1e308 << true << 1e308 << 308;
        QTest::newRow("-1e308") << -1e308 << true << 1e308 << 308;
        QTest::newRow("a hair above 1e308") << std::nextafter(1e308, kInfinity) << false << 0.0 << 0;
        QTest::newRow("the largest double below zero") << -DBL_MAX << false << 0.0 << 0;
        QTest::newRow("infinity") << kInfinity << false << 0.0 << 0;
    }
    void rangeOfAnIntercept() {
        QFETCH(double, b);
        QFETCH(bool, found);
        QFETCH(double, range);
        QFETCH(int, exponent);
        const std::optional<Frame> frame = Frame::forIntercept(b);
        QCOMPARE(frame.has_value(), found);
        if (!frame) return;
        QCOMPARE(exactly(frame->range()), exactly(range));
        QCOMPARE(frame->exponent(), exponent);
    }

    // Positions whose twips are worked out by hand, R units to 2460 twips on
    // both axes, y upwards in units and downwards in twips.
    void positionsBothWays_data() {
        QTest::addColumn<double>("b");  // chooses the range
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("twipsX");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("twipsY");
        QTest::newRow("the origin") << 5.0 << 0.0 << 3720.0 << 0.0 << 2520.0;
        QTest::newRow("R = 10, at 5") << 5.0 << 5.0 << 4950.0 << 5.0 << 1290.0;
        QTest::newRow("R = 10, at -10") << -10.0 << -10.0 << 1260.0 << -10.0 << 4980.0;
        QTest::newRow("R = 100") << 30.0 << 30.0 << 4458.0 << -80.0 << 4488.0;
        QTest::newRow("R = 1E+7") << 1e7 << 2.5e6 << 4335.0 << -5e6 << 3750.0;
        QTest::newRow("R = 1E+23") << 1e23 << -5e22 << 2490.0 << 1e22 << 2274.0;
        // Multiplying first would overflow on the way there and back.
        QTest::newRow("R = 1E+308, at its ends") << 1e308 << 1e308 << 6180.0 << -1e308 << 4980.0;
    }
    void positionsBothWays() {
        QFETCH(double, b);
        QFETCH(double, x);
        QFETCH(double, twipsX);
        QFETCH(double, y);
        QFETCH(double, twipsY);
        const Frame frame = frameFor(b);
        QCOMPARE(exactly(frame.xToTwips(x)), exactly(twipsX));
        QCOMPARE(exactly(frame.yToTwips(y)), exactly(twipsY));
        QCOMPARE(exactly(frame.twipsToX(twipsX)), exactly(x));
        QCOMPARE(exactly(frame.twipsToY(twipsY)), exactly(y));
    }

    // A value with no exact image comes back within a millionth of a twip,
    // far above the rounding and far below a pixel's fifteen. Every position
    // on the panel, and far off it, has a finite value in units.
    void roundTrips_data() {
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("units");
        QTest::addColumn<double>("twipsX");
        QTest::addColumn<double>("twipsY");
        QTest::newRow("R = 10") << 0.5 << 0.1 << 100.0 << 5000.0;
        QTest::newRow("R = 10, far off the panel") << -7.3 << -1234.5678 << -98765.4321 << 98765.4321;
        QTest::newRow("R = 10, too small to show") << 1.0 << 1e-300 << 3720.000001 << 2519.999999;
        QTest::newRow("R = 100") << 12.345 << 12.345 << 3000.5 << 17.25;
        QTest::newRow("R = 1E+7") << 123456.789 << 123456.789 << 7544.9 << 5144.9;
        // Even in the largest range.
        QTest::newRow("R = 1E+308, the panel's far corner")
            << 1e308 << 3.3e307 << Frame::kInsideWidth << Frame::kInsideHeight;
        QTest::newRow("R = 1E+308, the panel's near corner") << -1e308 << -1.7e308 << 0.0 << 0.0;
    }
    void roundTrips() {
        QFETCH(double, b);
        QFETCH(double, units);
        QFETCH(double, twipsX);
        QFETCH(double, twipsY);
        const Frame frame = frameFor(b);
        const double twipsTolerance = 1e-6;
        const double unitsTolerance = frame.toUnits(twipsTolerance);
        QVERIFY(std::fabs(frame.twipsToX(frame.xToTwips(units)) - units) <= unitsTolerance);
        QVERIFY(std::fabs(frame.twipsToY(frame.yToTwips(units)) - units) <= unitsTolerance);
        QVERIFY(std::isfinite(frame.twipsToX(twipsX)) && std::isfinite(frame.twipsToY(twipsY)));
        QVERIFY(std::fabs(frame.xToTwips(frame.twipsToX(twipsX)) - twipsX) <= twipsTolerance);
        QVERIFY(std::fabs(frame.yToTwips(frame.twipsToY(twipsY)) - twipsY) <= twipsTolerance);
    }

    // A line in twips: its y at an x, that x back from the y, and where it
    // crosses the x axis, all worked out by hand. A mark that stands 120 twips
    // left of the crossing goes with it.
    void lineBothWays_data() {
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("rise");  // the height of b over the origin
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("root");
        QTest::newRow("k=1 B=1230 at the left end") << 1.0 << 1230.0 << 240.0 << 4770.0 << 2490.0;
        QTest::newRow("k=-2 B=738 at the right end") << -2.0 << 738.0 << 7440.0 << 9222.0 << 4089.0;
        QTest::newRow("k=0,5 B=-1968 on the y axis") << 0.5 << -1968.0 << 3720.0 << 4488.0 << 7656.0;
        QTest::newRow("k=4 B=-1968 at its root") << 4.0 << -1968.0 << 4212.0 << 2520.0 << 4212.0;
        QTest::newRow("k=1e36 B=1230 at the left end") << 1e36 << 1230.0 << 240.0 << 3.48e39 << 3720.0;
        QTest::newRow("k=1e-300 B=-2460 far along") << 1e-300 << -2460.0 << 1e300 << 4979.0 << 2.46e303;
    }
    void lineBothWays() {
        QFETCH(double, k);
        QFETCH(double, rise);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, root);
        const Frame::Line line{k, rise};
        QCOMPARE(line.yAt(x), y);
        QCOMPARE(line.xAt(y), x);
        QCOMPARE(line.rootX(), root);
        QCOMPARE(line.besideRoot(Frame::kOriginX - 120), root - 120);
    }

    // Tenths of the range, written as the range labels write the range.
    void scaleCaption_data() {
        QTest::addColumn<double>("b");  // chooses the range
        QTest::addColumn<int>("tenths");
        QTest::addColumn<QByteArray>("caption");
        QTest::newRow("R = 10, half of it") << 5.0 << 5 << QByteArray("5");
        QTest::newRow("R = 10, -1,5 of it") << 5.0 << -15 << QByteArray("-15");
        QTest::newRow("R = 10, none of it") << 5.0 << 0 << QByteArray("0");
        QTest::newRow("R = 100, the range") << 50.0 << 10 << QByteArray("100");
        QTest::newRow("R = 1000000, 1,5 of it") << 1e6 << 15 << QByteArray("1500000");
        QTest::newRow("R = 1E+7, half of it") << 1e7 << 5 << QByteArray("5E+6");
        QTest::newRow("R = 1E+7, the range") << -1e7 << 10 << QByteArray("1E+7");
        QTest::newRow("R = 1E+7, -1,5 of it") << 1e7 << -15 << QByteArray("-1,5E+7");
        QTest::newRow("R = 1E+308, -1,5 of it") << 1e308 << -15 << QByteArray("-1,5E+308");
    }
    void scaleCaption() {
        QFETCH(double, b);
        QFETCH(int, tenths);
        QFETCH(QByteArray, caption);
        QCOMPARE(QByteArray::fromStdString(frameFor(b).scaleCaption(tenths)), caption);
    }

    // The line y = kx + b of a frame passes, in twips, through the image of
    // every point of it in units.
    void lineOfTheFrame_data() {
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("x");
        QTest::newRow("k=1 b=5 at its root") << 1.0 << 5.0 << -5.0;
        QTest::newRow("k=-2 b=30 at 12") << -2.0 << 30.0 << 12.0;
        QTest::newRow("k=4 b=-80 at 20") << 4.0 << -80.0 << 20.0;
        QTest::newRow("k=0 b=7 at -3") << 0.0 << 7.0 << -3.0;
        QTest::newRow("k=-1 b=1e308 at 1e308") << -1.0 << 1e308 << 1e308;
        QTest::newRow("k=0,001 b=-1000 far off the panel") << 0.001 << -1000.0 << 1e6;
    }
    void lineOfTheFrame() {
        QFETCH(double, k);
        QFETCH(double, b);
        QFETCH(double, x);
        const Frame frame = frameFor(b);
        const Frame::Line line = frame.line(k, b);
        QCOMPARE(line.k, k);
        QCOMPARE(line.yAt(Frame::kOriginX), frame.yToTwips(b));
        QCOMPARE(line.yAt(frame.xToTwips(x)), frame.yToTwips(k * x + b));
    }
};

QTEST_APPLESS_MAIN(TestFrame)
#include "tst_frame.moc"
