// A point on the graph line: where the pointer puts it, where the keys move
// it and where they stop, and how its coordinates are written and read out.
#include "plot/trace.h"

#include "plot/frame.h"

#include <QtTest>

#include <cmath>
#include <optional>

namespace {

using plot::Frame;
using plot::Trace;
using plot::TraceAxis;
using plot::TraceKey;
using plot::TracePoint;

constexpr double kThird = 1.0 / 3.0;

Trace traceOf(double k, double b) {
    const std::optional<Frame> frame = Frame::forIntercept(b);
    if (!frame) qFatal("no frame for b = %g", b);
    return Trace(*frame, k, b);
}

QString readoutOf(const TracePoint& point) {
    return QString::fromStdString(plot::readoutText(point));
}

// A point as the readout sees it: which coordinate is on its step, whether
// the other is rounded, and their texts.
TracePoint pointOf(TraceAxis onStep, bool rounded, const char* x, const char* y) {
    TracePoint point;
    point.onStep = onStep;
    point.rounded = rounded;
    point.xText = x;
    point.yText = y;
    return point;
}

// A line y = kx + b and the pointer over it, in twips inside the panel.
struct Start {
    double k = 0, b = 0;
    double pointerX = 0, pointerY = 0;

    Trace trace() const { return traceOf(k, b); }
    TracePoint point() const { return trace().nearest(pointerX, pointerY); }
};

// The point nearest to the pointer, as the readout writes it and where it
// stands.
struct Near {
    Start start;
    QString readout;
    double twipsX = 0, twipsY = 0;
};

// Keys pressed from there, and the point after each of them: "Left → (1,9;
// 6,9)".
struct Walk {
    Start start;
    QStringList steps;
};

// "Right", "ShiftLeft*40": a key, pressed as many times as it says, as the
// panel takes it: Home and End go to where the line crosses the axes, End
// nowhere when that is beside the panel.
TracePoint pressed(const Trace& trace, TracePoint point, const QString& name) {
    const QMap<QString, TraceKey> steps{{"Left", TraceKey::left},
                                        {"Right", TraceKey::right},
                                        {"ShiftLeft", TraceKey::shiftLeft},
                                        {"ShiftRight", TraceKey::shiftRight},
                                        {"Up", TraceKey::up},
                                        {"Down", TraceKey::down},
                                        {"ShiftUp", TraceKey::shiftUp},
                                        {"ShiftDown", TraceKey::shiftDown}};
    const QStringList parts = name.split('*');
    const QString& key = parts[0];
    if (!steps.contains(key) && key != "Home" && key != "End") qFatal("no key named %s", qPrintable(key));
    const int times = parts.size() > 1 ? parts[1].toInt() : 1;
    for (int i = 0; i < times; ++i) {
        if (key == "Home")
            point = trace.yIntercept();
        else if (key == "End")
            point = trace.xIntercept().value_or(point);
        else
            point = trace.moved(point, steps[key]);
    }
    return point;
}

}  // namespace

Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(Near)
Q_DECLARE_METATYPE(Walk)
Q_DECLARE_METATYPE(TracePoint)

class TestTrace : public QObject {
    Q_OBJECT

private slots:
    // The point of the line nearest to the pointer, worked out by hand. In
    // the range 10 a step is 0,1 and 24,6 twips; x from 3720 to the right
    // and y from 2520 upwards. k = 1, b = 5 crosses the top edge at x = 5010
    // twips (5,2 is the last step there) and leaves the drawn line at its
    // left end at 240 (-14,1).
    void nearestPoint_data() {
        QTest::addColumn<Near>("near");

        QTest::newRow("on a step") << Near{{1.0, 5.0, 4212.0, 2520.0}, "(2; 7)", 4212.0, 798.0};
        // 13 twips on is past half a step; the pointer's y does not count.
        QTest::newRow("between steps, nearer the next")
            << Near{{1.0, 5.0, 4225.0, 0.0}, "(2,1; 7,1)", 4236.6, 773.4};
        QTest::newRow("left of the panel, held at the line's end")
            << Near{{1.0, 5.0, -1000.0, 2520.0}, "(-14,1; -9,1)", 251.4, 4758.6};
        QTest::newRow("beyond where the line leaves the top edge")
            << Near{{1.0, 5.0, 7000.0, 100.0}, "(5,2; 10,2)", 4999.2, 10.8};
        QTest::newRow("too flat to tell y from b")
            << Near{{1e-300, 5.0, 4212.0, 0.0}, "(2; 5)", 4212.0, 1290.0};
        // k = 10 crosses the panel's height within 514,5 twips of x: its
        // point follows the pointer's y.
        QTest::newRow("steep, on a step of y")
            << Near{{10.0, 0.0, 3720.0, 2028.0}, "(0,2; 2)", 3769.2, 2028.0};
        QTest::newRow("steep, the pointer's x does not count")
            << Near{{10.0, 0.0, 0.0, 2028.0}, "(0,2; 2)", 3769.2, 2028.0};
        QTest::newRow("steep, above the panel, held at its top edge")
            << Near{{10.0, 0.0, 3720.0, -500.0}, "(1,02; 10,2)", 3970.92, 10.8};
        QTest::newRow("steep, below the panel, held at its bottom edge")
            << Near{{10.0, 0.0, 3720.0, 9000.0}, "(-1,06; -10,6)", 3459.24, 5127.6};
        QTest::newRow("too steep to tell x from 0")
            << Near{{1e300, 5.0, 3720.0, 2028.0}, "(-3E-300; 2)", 3720.0, 2028.0};
    }
    void nearestPoint() {
        QFETCH(Near, near);
        const TracePoint point = near.start.point();
        QCOMPARE(readoutOf(point), near.readout);
        // Single precision at some thousand twips.
        QVERIFY2(std::fabs(point.twipsX - near.twipsX) < 1e-3,
                 qPrintable(QString::number(point.twipsX, 'g', 9)));
        QVERIFY2(std::fabs(point.twipsY - near.twipsY) < 1e-3,
                 qPrintable(QString::number(point.twipsY, 'g', 9)));
    }

    // The readout of a point: the coordinate on its step exactly, with the
    // decimals of the step, the other to four decimals at most, «≈» before
    // it when that rounds it; the exponent form where the general number
    // format takes it. Each pointer stands over a step: x = 3720 + 24,6 n
    // twips in the range 10, y = 2520 - 24,6 n on a steep line.
    void readout_data() {
        QTest::addColumn<Start>("start");
        QTest::addColumn<QString>("readout");
        QTest::newRow("negative") << Start{-2, -3, 4089, 5000} << "(1,5; -6)";
        QTest::newRow("a third, rounded") << Start{kThird, 0, 3744.6, 0} << "(0,1; ≈0,0333)";
        QTest::newRow("negative, rounded") << Start{-kThird, 0, 3843, 2520} << "(0,5; ≈-0,1667)";
        QTest::newRow("steep, x rounded") << Start{30, 1, 3720, 2470.8} << "(≈-0,0267; 0,2)";
        // 0.1 + 0.2 is a hair above 0,3 in doubles, which the fifteen digits
        // of the general number format do not show.
        QTest::newRow("a sum of tenths is not rounded") << Start{1, 0.2, 3744.6, 0} << "(0,1; 0,3)";
        // -4,9 + 5 and -0,3 + 0,3 in doubles leave digits below those of
        // their terms, from the rounding of -4,9 and of 0,1 × -3.
        QTest::newRow("a difference of nearly equal terms is not rounded")
            << Start{1, 5, 2514.6, 0} << "(-4,9; 0,1)";
        QTest::newRow("a difference of equal terms is 0") << Start{0.1, 0.3, 2982, 0} << "(-3; 0)";
        QTest::newRow("a y that four decimals round to a whole") << Start{0.99999, 0, 3966, 0} << "(1; ≈1)";
        QTest::newRow("a y too small for four decimals") << Start{1e-9, 0, 3744.6, 0} << "(0,1; 1E-10)";

        // In the range 100 a step is 1, in 1000 it is 10: no decimals.
        QTest::newRow("R = 100") << Start{0.5, 20, 3892.2, 0} << "(7; 23,5)";
        QTest::newRow("R = 1000") << Start{2, -300, 3892.2, 0} << "(70; -160)";
        QTest::newRow("R = 1E+20, exponent form") << Start{1, -5e19, 4335, 0} << "(2,5E+19; -2,5E+19)";
        QTest::newRow("R = 1E+308") << Start{-1, 1e308, 4335, 0} << "(2,5E+307; 7,5E+307)";
        // -1,43 × 1,4E+308 lies beyond the largest double, -1,43 × 1,4E+308 +
        // 1E+308 does not; nor does (y - b) / k, while y - b = -2E+308 does.
        QTest::newRow("kx beyond the largest double")
            << Start{-1.43, 1e308, 7164, 0} << "(1,4E+308; -1,002E+308)";
        QTest::newRow("steep, y - b beyond the largest double")
            << Start{-8, 1e308, 0, 4980} << "(2,5E+307; -1E+308)";
    }
    void readout() {
        QFETCH(Start, start);
        QFETCH(QString, readout);
        QCOMPARE(readoutOf(start.point()), readout);
    }

    // The visible part of k = 7 spans 5145 / 7 = 735 twips of x, under three
    // cells of 246; that of 6,9 spans 745,7.
    void steepness_data() {
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("steep");
        QTest::newRow("horizontal") << 0.0 << 5.0 << false;
        QTest::newRow("k = 1") << 1.0 << 0.0 << false;
        QTest::newRow("k = 6,9") << 6.9 << 0.0 << false;
        QTest::newRow("k = 7") << 7.0 << 0.0 << true;
        QTest::newRow("k = -7") << -7.0 << 0.0 << true;
        // Through (3720; 60), from 2993,6 to 3728,6 twips of x.
        QTest::newRow("k = 7 at the top of the range") << 7.0 << 10.0 << true;
        QTest::newRow("k = 1e300") << 1e300 << 5.0 << true;
        QTest::newRow("k = 1e-300") << 1e-300 << 5.0 << false;
    }
    void steepness() {
        QFETCH(double, k);
        QFETCH(double, b);
        QFETCH(bool, steep);
        QCOMPARE(traceOf(k, b).steep(), steep);
    }

    // Walks along a line with the keys, from the point nearest to the
    // pointer, and the readout after each key.
    void keys_data() {
        QTest::addColumn<Walk>("walk");

        // From (2; 7) on k = 1, b = 5, at 4212 twips: a step of x is 0,1, a
        // cell 1. 5,2 is the last step under the top edge, -14,1 the last at
        // the drawn line's left end.
        const Start twoSeven{1, 5, 4212, 0};
        QTest::newRow("steps and cells") << Walk{twoSeven,
                                                 {"Right → (2,1; 7,1)", "Left → (2; 7)", "Left → (1,9; 6,9)",
                                                  "ShiftRight → (2,9; 7,9)", "ShiftLeft*2 → (0,9; 5,9)",
                                                  // Nothing to do on a flat line.
                                                  "Up → (0,9; 5,9)", "ShiftDown → (0,9; 5,9)"}};
        QTest::newRow("to the top edge and back")
            << Walk{twoSeven,
                    {"ShiftRight*3 → (5; 10)", "ShiftRight → (5,2; 10,2)", "Right → (5,2; 10,2)",
                     "Left → (5,1; 10,1)"}};
        QTest::newRow("to the line's left end and back")
            << Walk{twoSeven,
                    {"ShiftLeft*16 → (-14; -9)", "ShiftLeft → (-14,1; -9,1)", "Left → (-14,1; -9,1)",
                     "Right → (-14; -9)"}};
        // The x axis is drawn from 240 to 7440 twips: -141,5 to 151,2 steps.
        QTest::newRow("along the x axis to both ends")
            << Walk{{0, 0, 4212, 0}, {"ShiftRight*14 → (15,1; 0)", "ShiftLeft*30 → (-14,1; 0)"}};

        // From the x-intercept, which lies on no step of x but on one of y,
        // Left and Right go to the steps of x either side.
        QTest::newRow("Home and End") << Walk{
            twoSeven, {"End → (-5; 0)", "Right → (-4,9; 0,1)", "Home → (0; 5)", "Left → (-0,1; 4,9)"}};
        QTest::newRow("Home and End, rounded")
            << Walk{{3, 1, 4212, 0},
                    {"End → (≈-0,3333; 0)", "Right → (-0,3; 0,1)", "End → (≈-0,3333; 0)",
                     "Left → (-0,4; -0,2)", "Home → (0; 1)"}};
        QTest::newRow("Home with b rounded") << Walk{{1, 3.14159, 4212, 0}, {"Home → (0; ≈3,1416)"}};
        // k = 0,1, b = 5 crosses the x axis at -50, far off the panel.
        QTest::newRow("no End off the panel") << Walk{{0.1, 5, 4212, 0}, {"End → (2; 5,2)"}};
        QTest::newRow("no End on a horizontal line") << Walk{{0, 5, 4212, 0}, {"End → (2; 5)"}};
        QTest::newRow("no End on the x axis itself") << Walk{{0, 0, 4212, 0}, {"End → (2; 0)"}};

        // From (0,2; 2) on k = 10, b = 0, at 2028 twips. On the panel its x
        // goes from -1 to 1 in steps, its y from -10,6 to 10,2; from a point
        // between steps of x, Right goes to the next one.
        const Start steep{10, 0, 3720, 2028};
        QTest::newRow("steep, steps and cells")
            << Walk{steep,
                    {"Up → (0,21; 2,1)", "Down → (0,2; 2)", "Down → (0,19; 1,9)", "ShiftUp → (0,29; 2,9)",
                     "ShiftDown → (0,19; 1,9)", "Right → (0,2; 2)", "Up → (0,21; 2,1)"}};
        QTest::newRow("steep, to the ends")
            << Walk{steep,
                    {"ShiftUp*10 → (1,02; 10,2)", "Up → (1,02; 10,2)", "ShiftDown*30 → (-1,06; -10,6)",
                     "Right → (-1; -10)", "Right*24 → (1; 10)"}};
        QTest::newRow("steep, Home and End")
            << Walk{{10, 1, 3720, 2028}, {"Home → (0; 1)", "End → (-0,1; 0)"}};
        // Its only step of x is 0, where every point of it is, to a rounding.
        QTest::newRow("too steep for Left and Right") << Walk{
            {1e300, 5, 3720, 2028}, {"Right → (-3E-300; 2)", "Left → (-3E-300; 2)", "Up → (-2,9E-300; 2,1)"}};
    }
    void keys() {
        QFETCH(Walk, walk);
        const Trace trace = walk.start.trace();
        TracePoint point = walk.start.point();
        for (const QString& step : walk.steps) {
            const QStringList keysAndReadout = step.split(" → ");
            point = pressed(trace, point, keysAndReadout[0]);
            QVERIFY2(readoutOf(point) == keysAndReadout[1], qPrintable(step + ", not " + readoutOf(point)));
        }
    }

    // The readout and the screen reader's words join the coordinates' texts,
    // «≈» before the one that is rounded.
    void texts_data() {
        QTest::addColumn<TracePoint>("point");
        QTest::addColumn<QString>("readout");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("both whole") << pointOf(TraceAxis::x, false, "2", "7") << "(2; 7)"
                                    << "x = 2; y = 7";
        QTest::newRow("y rounded") << pointOf(TraceAxis::x, true, "0,1", "0,0333") << "(0,1; ≈0,0333)"
                                   << "x = 0,1; y ≈ 0,0333";
        QTest::newRow("x rounded") << pointOf(TraceAxis::y, true, "-0,0267", "0,2") << "(≈-0,0267; 0,2)"
                                   << "x ≈ -0,0267; y = 0,2";
        QTest::newRow("on a step of y, nothing rounded")
            << pointOf(TraceAxis::y, false, "-5", "0") << "(-5; 0)"
            << "x = -5; y = 0";
        QTest::newRow("exponent form")
            << pointOf(TraceAxis::x, false, "2,5E+19", "-2,5E+19") << "(2,5E+19; -2,5E+19)"
            << "x = 2,5E+19; y = -2,5E+19";
    }
    void texts() {
        QFETCH(TracePoint, point);
        QFETCH(QString, readout);
        QFETCH(QString, spoken);
        QCOMPARE(readoutOf(point), readout);
        QCOMPARE(QString::fromStdString(plot::spokenText(point)), spoken);
    }
};

QTEST_APPLESS_MAIN(TestTrace)
#include "tst_trace.moc"
