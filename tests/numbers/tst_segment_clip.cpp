// Cutting a line segment to a rectangle: what is left of it, with its ends in
// their order, or nothing.
#include "numbers/segment_clip.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

struct Segment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A box around the origin, so that lines through it can be written with exact
// ends however far away those are.
constexpr numbers::Rect kBox{-100, -50, 100, 50};

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kFloatMax = FLT_MAX;
// Where a line of slope -1e36 through the origin reaches ±FLT_MAX: the ends
// the window gets for the steepest lines it draws.
constexpr double kSteepReach = kFloatMax / 1e36;

QByteArray text(const Segment& s) {
    return "(" + QByteArray::number(s.x1, 'g', 17) + ", " + QByteArray::number(s.y1, 'g', 17) + ") to (" +
           QByteArray::number(s.x2, 'g', 17) + ", " + QByteArray::number(s.y2, 'g', 17) + ")";
}

// The cut points are computed, so they may be off in the last places.
bool near(double actual, double expected) {
    return std::fabs(actual - expected) <= 1e-9 * std::max(1.0, std::fabs(expected));
}

}  // namespace

Q_DECLARE_METATYPE(Segment)

class TestSegmentClip : public QObject {
    Q_OBJECT

private slots:
    void clipSegment_data();
    void clipSegment();
};

void TestSegmentClip::clipSegment_data() {
    QTest::addColumn<Segment>("segment");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<Segment>("expected");  // what is left, when something is

    QTest::newRow("wholly inside") << Segment{-90, -40, 90, 40} << true << Segment{-90, -40, 90, 40};
    QTest::newRow("first end inside") << Segment{0, 0, 300, 0} << true << Segment{0, 0, 100, 0};
    QTest::newRow("second end inside") << Segment{-300, 10, 0, 10} << true << Segment{-100, 10, 0, 10};
    // Slope 0.1: y = 0 at the left side, 20 at the right one.
    QTest::newRow("across both sides") << Segment{-300, -20, 300, 40} << true << Segment{-100, 0, 100, 20};
    QTest::newRow("corner to corner") << Segment{-200, -100, 200, 100} << true << Segment{-100, -50, 100, 50};
    QTest::newRow("vertical across") << Segment{30, -1000, 30, 1000} << true << Segment{30, -50, 30, 50};
    QTest::newRow("vertical beside") << Segment{-105, -10, -105, 60} << false << Segment{};
    QTest::newRow("along the top side")
        << Segment{-110, -50, 110, -50} << true << Segment{-100, -50, 100, -50};
    QTest::newRow("wholly to the left") << Segment{-300, 10, -110, 40} << false << Segment{};
    QTest::newRow("wholly below") << Segment{10, 60, 90, 80} << false << Segment{};
    // x + y = -160 passes outside the corner (-100, -50), though its ends lie
    // on different sides of the box.
    QTest::newRow("past a corner") << Segment{-150, -10, -90, -70} << false << Segment{};
    QTest::newRow("a point inside") << Segment{20, 20, 20, 20} << true << Segment{20, 20, 20, 20};
    QTest::newRow("a point outside") << Segment{120, 20, 120, 20} << false << Segment{};
    // The steep line must keep its piece across the box where the true line
    // is, at x = ∓5e-35.
    QTest::newRow("steep, ends near the largest float")
        << Segment{-kSteepReach, kFloatMax, kSteepReach, -kFloatMax} << true << Segment{0, 50, 0, -50};
    QTest::newRow("flat, ends near the largest float")
        << Segment{-kFloatMax, 10, kFloatMax, 20} << true << Segment{-100, 15, 100, 15};
    QTest::newRow("ends at the largest double")
        << Segment{-DBL_MAX, 0, DBL_MAX, 0} << true << Segment{-100, 0, 100, 0};
    QTest::newRow("infinite end") << Segment{0, 0, kInfinity, 0} << false << Segment{};
    QTest::newRow("NaN end") << Segment{0, 0, 10, std::nan("")} << false << Segment{};
}

void TestSegmentClip::clipSegment() {
    QFETCH(Segment, segment);
    QFETCH(bool, visible);
    QFETCH(Segment, expected);

    Segment cut = segment;
    const bool left = numbers::clipSegment(cut.x1, cut.y1, cut.x2, cut.y2, kBox);
    QVERIFY2(left == visible, (text(segment) + (left ? " kept as " + text(cut) : " dropped")).constData());
    if (!visible) return;
    QVERIFY2(near(cut.x1, expected.x1) && near(cut.y1, expected.y1) && near(cut.x2, expected.x2) &&
                 near(cut.y2, expected.y2),
             (text(segment) + " cut to " + text(cut) + " instead of " + text(expected)).constData());
}

QTEST_APPLESS_MAIN(TestSegmentClip)
#include "tst_segment_clip.moc"
