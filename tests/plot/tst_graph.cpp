/*
 * Feeds typed texts of k and b to computeGraph and compares what comes back with values worked out
 * by hand: captions, marker positions in twips, the ends of the line, notes about the input, and
 * the words for the graph. Placing the captions is a second step, since placeCaptions changes an
 * already computed Graph in place and needs the captions' measures first. Tables cover the chosen
 * edge cases; a seeded random run then checks finite output and both line ends against Frame's own
 * line. The tests share no state, so their order does not matter.
 */
#include "plot/captions.h"
#include "plot/frame.h"
#include "plot/graph.h"
#include "tests/plot/caption_model.h"
#include "tests/plot/line_check.h"
#include "tests/plot/range_for.h"
#include "tests/qt_compat_test.h"

#include <QtTest>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace {

// What one press of the button must put on the panel. Values of a hidden
// marker are left unchecked: the window does not assign them.
struct Expected {
    // The two texts go to computeGraph exactly as written here. They are strings and not numbers
    // so that commas, blanks, fractions and letters take part in the test.
    std::string k;
    std::string b;
    // Decides which half of the row counts. When true, message and faultyBox are not looked at;
    // when false, only those two are, and the test returns before it reaches any caption or
    // coordinate.
    bool computed = true;
    // A view and not a copy of the words: what it points to must outlive the table. The rows below
    // use the plot messages, which do.
    std::string_view message;  // when not computed
    // The box whose text is blamed for a refusal. It counts only together with message.
    plot::EntryBox faultyBox{};
    // The captions of R and -R, in the decimal comma and exponent form of the panel: 10 and -10,
    // or 1E+7 and -1E+7.
    std::string rangeTop;
    std::string rangeBottom;
    // Stands before the two fields it governs: labelCaption and labelTop are compared only when it
    // is true.
    bool labelVisible = false;
    std::string labelCaption;
    // As computed, before any caption is moved, so it equals tickY in the rows that show the
    // label.
    float labelTop = 0;
    // Compared in every drawn row, also when the label is hidden: at b = 0 the tick stands on the
    // origin at 2520, at b = R at 60.
    float tickY = 0;
    // One flag for the tick and the label of the x-intercept, as computeGraph shows or hides both
    // together. Only placing can part them, which is why Placed has two flags.
    bool rootVisible = false;
    // 3720 - B / k, where B is b in twips. A value past the single-precision range is expected as
    // -FLT_MAX or FLT_MAX, not as an infinity.
    float rootTickX = 0;
    // 120 twips left of the tick, except at the single-precision limits, where both sit on the
    // same value.
    float rootLabelLeft = 0;
    // One decimal, even for a whole number ("-5,0"), up to 1e15 in magnitude; the exponent form
    // from there on.
    std::string rootCaption;
    // The left end comes first, and y grows downwards. Ends above or below the panel are expected
    // as they are, not cut to it: y may be negative or well past 5145.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A double rounded to single precision and the same value worked out in
// single precision by hand may differ in the last place, and no more.
bool sameCoordinate(float actual, float expected) {
    // Equal, or the next float up or down. For a coordinate near 2261.7 that step is 1/4096 twip.
    // Stepping from FLT_MAX towards FLT_MAX stays there, so an infinity is not accepted in place
    // of the limit, and a NaN fails all three comparisons.
    return actual == expected || actual == std::nextafter(expected, FLT_MAX) ||
           actual == std::nextafter(expected, -FLT_MAX);
}

// A float passed in widens to double exactly, so two neighbouring floats, which fewer digits could
// print alike, still read differently in a failure message.
QByteArray numberText(double value) {
    return QByteArray::number(value, 'g', 17);
}

// A macro and not a function because QVERIFY2 leaves the function it stands in when it fails;
// inside a helper it would end only the helper, and the test would run on. It also lets #actual
// put the compared expression into the message. Both arguments are expanded more than once, so
// they must have no side effects.
#define COMPARE_COORDINATE(actual, expected)                                                             \
    QVERIFY2(sameCoordinate((actual), (expected)),                                                       \
             QByteArray(#actual ": actual " + numberText(actual) + ", expected " + numberText(expected)) \
                 .constData())

// from_chars takes a decimal point whatever the locale, and no comma, so a text with a comma has
// to be converted first. Characters after the number are ignored, and a text it cannot read, or
// one out of range, leaves the 0 set above.
double readDouble(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// to_chars without a precision writes the fewest digits that read back as the same double, so a
// value survives the way through text unchanged. The longest such text has 24 characters, which
// fits the buffer. No terminating zero is written, hence the string is built from the two
// pointers.
std::string shortestText(double value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

// 3720 ∓ FLT_MAX / 1e36 = 3720 ∓ 340.28234663852886: where a line of slope
// ±1e36 through the origin leaves the single-precision range.
constexpr float kSteepLeftX = 3379.71765336f;
// The mirror image of the left one about the y axis: the two add up to 7440, twice 3720. The rows
// use both with b = 5 as well, since its height of 1230 shifts the crossing by only 1230 / 1e36
// twips. A negative slope swaps the signs of y and leaves these x as they are.
constexpr float kSteepRightX = 4060.28234664f;

}  // namespace

// Lets QTest::addColumn and QFETCH carry the struct. The macro specialises a Qt template, so it
// must stand outside the unnamed namespace and before the first use of the type in a table.
Q_DECLARE_METATYPE(Expected)

class TestGraph : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls private slots in the order declared. One whose name ends in _data is no test
    // itself: it fills the table for the slot of the same name, which then runs once for each row.
    void computeGraph_data();
    void computeGraph();
    void placeCaptions_data();
    void placeCaptions();
    void ofTwoEqualMovesTheUpwardOne_data();
    void ofTwoEqualMovesTheUpwardOne();
    void description_data();
    void description();
    void earlierGraphDescription_data();
    void earlierGraphDescription();
    void eachBoxSaysWhatItRead_data();
    void eachBoxSaysWhatItRead();
    void equation_data();
    void equation();
    void steepLineCrossesPanelWhereTrueLineDoes_data();
    void steepLineCrossesPanelWhereTrueLineDoes();
    // Has no table: it makes its own samples and stops at the first that fails.
    void randomLinesStayFiniteAndOnTheLine();
};

// The rows that draw a graph come first, the refused ones last. Fields left out of a row keep the
// defaults of Expected, and those written must follow the order of its declaration, as designated
// initialisers require.
void TestGraph::computeGraph_data() {
    // The ends follow from y = 2520 - (k (x - 3720) + B) at x = 240 and x = 7440, so x - 3720 is
    // -3480 and 3720. For k = 1 and B = 1230 the left end is 2520 - (-2250) = 4770 and the right
    // end 2520 - 4950 = -2430. The rows leave the sums written out to show where each number comes
    // from.
    QTest::addColumn<Expected>("expected");

    // k = 1, b = 5: R = 10, B = 5 / 10 × 2460 = 1230.
    QTest::newRow("k=1 b=5") << Expected{.k = "1",
                                         .b = "5",
                                         .rangeTop = "10",
                                         .rangeBottom = "-10",
                                         .labelVisible = true,
                                         .labelCaption = "5",
                                         .labelTop = 2520.0f - 1230.0f,
                                         .tickY = 2520.0f - 1230.0f,
                                         .rootVisible = true,
                                         .rootTickX = 3720.0f - 1230.0f,
                                         .rootLabelLeft = 3600.0f - 1230.0f,
                                         .rootCaption = "-5,0",
                                         .x1 = 240,
                                         .y1 = 2520.0f - (-3480.0f + 1230.0f),
                                         .x2 = 7440,
                                         .y2 = 2520.0f - (3720.0f + 1230.0f)};

    // B = 0: the line goes through the origin, y = 2520 - 2 (x - 3720).
    QTest::newRow("b=0") << Expected{.k = "2",
                                     .b = "0",
                                     .rangeTop = "10",
                                     .rangeBottom = "-10",
                                     .labelVisible = false,
                                     .tickY = 2520,
                                     .rootVisible = false,
                                     .x1 = 240,
                                     .y1 = 2520.0f + 6960.0f,
                                     .x2 = 7440,
                                     .y2 = 2520.0f - 7440.0f};

    // A horizontal line has no x-intercept: both marker parts are hidden and nothing is divided by
    // k. Both ends stand at the height of the tick, 2520 - 1230.
    QTest::newRow("k=0") << Expected{.k = "0",
                                     .b = "5",
                                     .rangeTop = "10",
                                     .rangeBottom = "-10",
                                     .labelVisible = true,
                                     .labelCaption = "5",
                                     .labelTop = 1290,
                                     .tickY = 1290,
                                     .rootVisible = false,
                                     .x1 = 240,
                                     .y1 = 1290,
                                     .x2 = 7440,
                                     .y2 = 1290};

    // b = R: B = 2460, the tick at 2520 - 2460 = 60 and the label hidden.
    QTest::newRow("b=10") << Expected{.k = "1",
                                      .b = "10",
                                      .rangeTop = "10",
                                      .rangeBottom = "-10",
                                      .labelVisible = false,
                                      .tickY = 60,
                                      .rootVisible = true,
                                      .rootTickX = 3720.0f - 2460.0f,
                                      .rootLabelLeft = 3600.0f - 2460.0f,
                                      .rootCaption = "-10,0",
                                      .x1 = 240,
                                      .y1 = 2520.0f - (-3480.0f + 2460.0f),
                                      .x2 = 7440,
                                      .y2 = 2520.0f - (3720.0f + 2460.0f)};

    // B / k = 2460 / 2 = 1230.
    QTest::newRow("b=100") << Expected{.k = "2",
                                       .b = "100",
                                       .rangeTop = "100",
                                       .rangeBottom = "-100",
                                       .labelVisible = false,
                                       .tickY = 60,
                                       .rootVisible = true,
                                       .rootTickX = 3720.0f - 1230.0f,
                                       .rootLabelLeft = 3600.0f - 1230.0f,
                                       .rootCaption = "-50,0",
                                       .x1 = 240,
                                       .y1 = 2520.0f - (-6960.0f + 2460.0f),
                                       .x2 = 7440,
                                       .y2 = 2520.0f - (7440.0f + 2460.0f)};

    // A negative slope with b above zero puts the root right of the y axis: B / k = -2460, the
    // tick at 3720 + 2460 = 6180. The left end is now the high one, at 2520 - 5940 = -3420.
    QTest::newRow("b=1000") << Expected{.k = "-1",
                                        .b = "1000",
                                        .rangeTop = "1000",
                                        .rangeBottom = "-1000",
                                        .labelVisible = false,
                                        .tickY = 60,
                                        .rootVisible = true,
                                        .rootTickX = 3720.0f + 2460.0f,
                                        .rootLabelLeft = 3600.0f + 2460.0f,
                                        .rootCaption = "1000,0",
                                        .x1 = 240,
                                        .y1 = 2520.0f - (3480.0f + 2460.0f),
                                        .x2 = 7440,
                                        .y2 = 2520.0f - (-3720.0f + 2460.0f)};

    // b = -R: B = -2460, the tick of b at 2520 + 2460 = 4980 and the label
    // hidden, as at b = R.
    QTest::newRow("b=-10") << Expected{.k = "1",
                                       .b = "-10",
                                       .rangeTop = "10",
                                       .rangeBottom = "-10",
                                       .labelVisible = false,
                                       .tickY = 4980,
                                       .rootVisible = true,
                                       .rootTickX = 3720.0f + 2460.0f,
                                       .rootLabelLeft = 3600.0f + 2460.0f,
                                       .rootCaption = "10,0",
                                       .x1 = 240,
                                       .y1 = 2520.0f - (-3480.0f - 2460.0f),
                                       .x2 = 7440,
                                       .y2 = 2520.0f - (3720.0f - 2460.0f)};

    // B / k = -2460 / 0.5 = -4920; the root -(-100) / 0.5 = 200.
    QTest::newRow("b=-100") << Expected{.k = "0.5",
                                        .b = "-100",
                                        .rangeTop = "100",
                                        .rangeBottom = "-100",
                                        .labelVisible = false,
                                        .tickY = 4980,
                                        .rootVisible = true,
                                        .rootTickX = 3720.0f + 4920.0f,
                                        .rootLabelLeft = 3600.0f + 4920.0f,
                                        .rootCaption = "200,0",
                                        .x1 = 240,
                                        .y1 = 2520.0f - (-1740.0f - 2460.0f),
                                        .x2 = 7440,
                                        .y2 = 2520.0f - (1860.0f - 2460.0f)};

    // Horizontal at the bottom of the range: B = -2460, so the line lies on the level of the tick,
    // 4980. The label is hidden for b = -R and the root for k = 0, two separate rules meeting in
    // one row.
    QTest::newRow("b=-1000") << Expected{.k = "0",
                                         .b = "-1000",
                                         .rangeTop = "1000",
                                         .rangeBottom = "-1000",
                                         .labelVisible = false,
                                         .tickY = 4980,
                                         .rootVisible = false,
                                         .x1 = 240,
                                         .y1 = 4980,
                                         .x2 = 7440,
                                         .y2 = 4980};

    // Above 10 the next range: R = 100, B = 0.105 × 2460 = 258.3.
    QTest::newRow("b=10.5") << Expected{.k = "1",
                                        .b = "10.5",
                                        .rangeTop = "100",
                                        .rangeBottom = "-100",
                                        .labelVisible = true,
                                        .labelCaption = "10,5",
                                        .labelTop = 2261.7f,
                                        .tickY = 2261.7f,
                                        .rootVisible = true,
                                        .rootTickX = 3461.7f,
                                        .rootLabelLeft = 3341.7f,
                                        .rootCaption = "-10,5",
                                        .x1 = 240,
                                        .y1 = 5741.7f,
                                        .x2 = 7440,
                                        .y2 = -1458.3f};

    // R = 10000, B = 0.1001 × 2460 = 246.246.
    QTest::newRow("b=1001") << Expected{.k = "1",
                                        .b = "1001",
                                        .rangeTop = "10000",
                                        .rangeBottom = "-10000",
                                        .labelVisible = true,
                                        .labelCaption = "1001",
                                        .labelTop = 2273.754f,
                                        .tickY = 2273.754f,
                                        .rootVisible = true,
                                        .rootTickX = 3473.754f,
                                        .rootLabelLeft = 3353.754f,
                                        .rootCaption = "-1001,0",
                                        .x1 = 240,
                                        .y1 = 5753.754f,
                                        .x2 = 7440,
                                        .y2 = -1446.246f};

    // With k = 1 and b = R the root is always a full range to the left: 3720 - 2460 = 1260. Only
    // the captions tell this picture from the ones at 1e7 and 1e308.
    QTest::newRow("b=10000") << Expected{.k = "1",
                                         .b = "10000",
                                         .rangeTop = "10000",
                                         .rangeBottom = "-10000",
                                         .labelVisible = false,
                                         .tickY = 60,
                                         .rootVisible = true,
                                         .rootTickX = 1260,
                                         .rootLabelLeft = 1140,
                                         .rootCaption = "-10000,0",
                                         .x1 = 240,
                                         .y1 = 3540,
                                         .x2 = 7440,
                                         .y2 = -3660};

    // R = 100000, B = 0.25 × 2460 = 615, B / k = 307.5.
    QTest::newRow("b=25000") << Expected{.k = "2",
                                         .b = "25000",
                                         .rangeTop = "100000",
                                         .rangeBottom = "-100000",
                                         .labelVisible = true,
                                         .labelCaption = "25000",
                                         .labelTop = 2520.0f - 615.0f,
                                         .tickY = 2520.0f - 615.0f,
                                         .rootVisible = true,
                                         .rootTickX = 3720.0f - 307.5f,
                                         .rootLabelLeft = 3600.0f - 307.5f,
                                         .rootCaption = "-12500,0",
                                         .x1 = 240,
                                         .y1 = 2520.0f - (-6960.0f + 615.0f),
                                         .x2 = 7440,
                                         .y2 = 2520.0f - (7440.0f + 615.0f)};

    // The last range whose captions are written out in digits; the next one, 1E+7, takes the
    // exponent form.
    QTest::newRow("b=-1000000") << Expected{.k = "1",
                                            .b = "-1000000",
                                            .rangeTop = "1000000",
                                            .rangeBottom = "-1000000",
                                            .labelVisible = false,
                                            .tickY = 4980,
                                            .rootVisible = true,
                                            .rootTickX = 6180,
                                            .rootLabelLeft = 6060,
                                            .rootCaption = "1000000,0",
                                            .x1 = 240,
                                            .y1 = 8460,
                                            .x2 = 7440,
                                            .y2 = 1260};

    // R = 1e7, B = 0.2 × 2460 = 492.
    QTest::newRow("b=2e6") << Expected{.k = "0",
                                       .b = "2e6",
                                       .rangeTop = "1E+7",
                                       .rangeBottom = "-1E+7",
                                       .labelVisible = true,
                                       .labelCaption = "2000000",
                                       .labelTop = 2520.0f - 492.0f,
                                       .tickY = 2520.0f - 492.0f,
                                       .rootVisible = false,
                                       .x1 = 240,
                                       .y1 = 2520.0f - 492.0f,
                                       .x2 = 7440,
                                       .y2 = 2520.0f - 492.0f};

    // The two kinds of caption change form at different sizes: the range is already 1E+7 while the
    // root, below 1e15, is still written as -10000000,0.
    QTest::newRow("b=1e7") << Expected{.k = "1",
                                       .b = "1e7",
                                       .rangeTop = "1E+7",
                                       .rangeBottom = "-1E+7",
                                       .labelVisible = false,
                                       .tickY = 60,
                                       .rootVisible = true,
                                       .rootTickX = 1260,
                                       .rootLabelLeft = 1140,
                                       .rootCaption = "-10000000,0",
                                       .x1 = 240,
                                       .y1 = 3540,
                                       .x2 = 7440,
                                       .y2 = -3660};

    // The largest range there is, as 1e309 is no double. The positions match those at b = 10000,
    // which holds only if b is divided by R before the scaling: 1e308 × 2460 would overflow.
    QTest::newRow("b=1e308") << Expected{.k = "1",
                                         .b = "1e308",
                                         .rangeTop = "1E+308",
                                         .rangeBottom = "-1E+308",
                                         .labelVisible = false,
                                         .tickY = 60,
                                         .rootVisible = true,
                                         .rootTickX = 1260,
                                         .rootLabelLeft = 1140,
                                         .rootCaption = "-1E+308",
                                         .x1 = 240,
                                         .y1 = 3540,
                                         .x2 = 7440,
                                         .y2 = -3660};

    // The same limit below zero. The picture is that of b = -1000000, with the root on the right
    // at 3720 + 2460.
    QTest::newRow("b=-1e308") << Expected{.k = "1",
                                          .b = "-1e308",
                                          .rangeTop = "1E+308",
                                          .rangeBottom = "-1E+308",
                                          .labelVisible = false,
                                          .tickY = 4980,
                                          .rootVisible = true,
                                          .rootTickX = 6180,
                                          .rootLabelLeft = 6060,
                                          .rootCaption = "1E+308",
                                          .x1 = 240,
                                          .y1 = 8460,
                                          .x2 = 7440,
                                          .y2 = 1260};

    // B = -0.25 × 2460 = -615, B / k = -246, the root 2.5 / 2.5 = 1.
    QTest::newRow("decimal comma") << Expected{.k = "2,5",
                                               .b = "-2,5",
                                               .rangeTop = "10",
                                               .rangeBottom = "-10",
                                               .labelVisible = true,
                                               .labelCaption = "-2,5",
                                               .labelTop = 2520.0f + 615.0f,
                                               .tickY = 2520.0f + 615.0f,
                                               .rootVisible = true,
                                               .rootTickX = 3720.0f + 246.0f,
                                               .rootLabelLeft = 3600.0f + 246.0f,
                                               .rootCaption = "1,0",
                                               .x1 = 240,
                                               .y1 = 2520.0f - (-8700.0f - 615.0f),
                                               .x2 = 7440,
                                               .y2 = 2520.0f - (9300.0f - 615.0f)};

    // Two empty boxes are no fault. Both read as 0, so the line lies on the x axis at 2520, the
    // label is hidden because b is 0 and the root because k is.
    QTest::newRow("empty texts") << Expected{.k = "",
                                             .b = "",
                                             .rangeTop = "10",
                                             .rangeBottom = "-10",
                                             .labelVisible = false,
                                             .tickY = 2520,
                                             .rootVisible = false,
                                             .x1 = 240,
                                             .y1 = 2520,
                                             .x2 = 7440,
                                             .y2 = 2520};

    // Text with no number in it draws the same graph as empty boxes. The difference is told in the
    // notes, which eachBoxSaysWhatItRead checks, and not by a refusal.
    QTest::newRow("texts without a number") << Expected{.k = "abc",
                                                        .b = "abc",
                                                        .rangeTop = "10",
                                                        .rangeBottom = "-10",
                                                        .labelVisible = false,
                                                        .tickY = 2520,
                                                        .rootVisible = false,
                                                        .x1 = 240,
                                                        .y1 = 2520,
                                                        .x2 = 7440,
                                                        .y2 = 2520};

    // B = 5e-324 / 10 is below the smallest double and becomes 0.
    QTest::newRow("b too small to scale") << Expected{.k = "1",
                                                      .b = "5e-324",
                                                      .rangeTop = "10",
                                                      .rangeBottom = "-10",
                                                      .labelVisible = true,
                                                      .labelCaption = "4,94065645841247E-324",
                                                      .labelTop = 2520,
                                                      .tickY = 2520,
                                                      .rootVisible = false,
                                                      .x1 = 240,
                                                      .y1 = 2520.0f + 3480.0f,
                                                      .x2 = 7440,
                                                      .y2 = 2520.0f - 3720.0f};

    // B / k = 1.23e302: the marker stays shown, held at the single-precision
    // limit far outside the panel.
    QTest::newRow("very small k") << Expected{.k = "1e-299",
                                              .b = "5",
                                              .rangeTop = "10",
                                              .rangeBottom = "-10",
                                              .labelVisible = true,
                                              .labelCaption = "5",
                                              .labelTop = 1290,
                                              .tickY = 1290,
                                              .rootVisible = true,
                                              .rootTickX = -FLT_MAX,
                                              .rootLabelLeft = -FLT_MAX,
                                              .rootCaption = "-5E+299",
                                              .x1 = 240,
                                              .y1 = 1290,
                                              .x2 = 7440,
                                              .y2 = 1290};

    // -5 / 1e-300 lies a hair below -5e300 as a double; written to fifteen
    // digits it is still -5E+300.
    QTest::newRow("k 1e-300") << Expected{.k = "1e-300",
                                          .b = "5",
                                          .rangeTop = "10",
                                          .rangeBottom = "-10",
                                          .labelVisible = true,
                                          .labelCaption = "5",
                                          .labelTop = 1290,
                                          .tickY = 1290,
                                          .rootVisible = true,
                                          .rootTickX = -FLT_MAX,
                                          .rootLabelLeft = -FLT_MAX,
                                          .rootCaption = "-5E+300",
                                          .x1 = 240,
                                          .y1 = 1290,
                                          .x2 = 7440,
                                          .y2 = 1290};

    // The sign of k turns the root to the other side: -5 / -1e-299 = 5e299, and the marker is held
    // at the positive limit. Over the width of the panel the line rises by less than 1e-294 twips,
    // so both ends stay at 1290.
    QTest::newRow("very small negative k") << Expected{.k = "-1e-299",
                                                       .b = "5",
                                                       .rangeTop = "10",
                                                       .rangeBottom = "-10",
                                                       .labelVisible = true,
                                                       .labelCaption = "5",
                                                       .labelTop = 1290,
                                                       .tickY = 1290,
                                                       .rootVisible = true,
                                                       .rootTickX = FLT_MAX,
                                                       .rootLabelLeft = FLT_MAX,
                                                       .rootCaption = "5E+299",
                                                       .x1 = 240,
                                                       .y1 = 1290,
                                                       .x2 = 7440,
                                                       .y2 = 1290};

    // The x-intercept keeps its one decimal below 1e15 and takes the exponent
    // form from there on, where its digits would run out of the panel.
    QTest::newRow("root just below 1e15") << Expected{.k = "-1",
                                                      .b = "999999999999999",
                                                      .rangeTop = "1E+15",
                                                      .rangeBottom = "-1E+15",
                                                      .labelVisible = true,
                                                      .labelCaption = "999999999999999",
                                                      .labelTop = 60,
                                                      .tickY = 60,
                                                      .rootVisible = true,
                                                      .rootTickX = 3720.0f + 2460.0f,
                                                      .rootLabelLeft = 3600.0f + 2460.0f,
                                                      .rootCaption = "999999999999999,0",
                                                      .x1 = 240,
                                                      .y1 = 2520.0f - 3480.0f - 2460.0f,
                                                      .x2 = 7440,
                                                      .y2 = 2520.0f + 3720.0f - 2460.0f};

    // One step past the row above. The root caption turns into 1E+15, and as b now equals R its
    // label disappears, although the rounded positions are the same in both rows.
    QTest::newRow("root at 1e15") << Expected{.k = "-1",
                                              .b = "1e15",
                                              .rangeTop = "1E+15",
                                              .rangeBottom = "-1E+15",
                                              .labelVisible = false,
                                              .tickY = 60,
                                              .rootVisible = true,
                                              .rootTickX = 3720.0f + 2460.0f,
                                              .rootLabelLeft = 3600.0f + 2460.0f,
                                              .rootCaption = "1E+15",
                                              .x1 = 240,
                                              .y1 = 2520.0f - 3480.0f - 2460.0f,
                                              .x2 = 7440,
                                              .y2 = 2520.0f + 3720.0f - 2460.0f};

    // -5 / 1e-308 = -5e308 is beyond the largest double.
    QTest::newRow("root beyond double") << Expected{.k = "1e-308",
                                                    .b = "5",
                                                    .rangeTop = "10",
                                                    .rangeBottom = "-10",
                                                    .labelVisible = true,
                                                    .labelCaption = "5",
                                                    .labelTop = 1290,
                                                    .tickY = 1290,
                                                    .rootVisible = true,
                                                    .rootTickX = -FLT_MAX,
                                                    .rootLabelLeft = -FLT_MAX,
                                                    .rootCaption = "-5E+308",
                                                    .x1 = 240,
                                                    .y1 = 1290,
                                                    .x2 = 7440,
                                                    .y2 = 1290};

    // -1 / -3e-309 = 3.333...e308; B = 246.
    QTest::newRow("root beyond double, fifteen digits") << Expected{.k = "-3e-309",
                                                                    .b = "1",
                                                                    .rangeTop = "10",
                                                                    .rangeBottom = "-10",
                                                                    .labelVisible = true,
                                                                    .labelCaption = "1",
                                                                    .labelTop = 2274,
                                                                    .tickY = 2274,
                                                                    .rootVisible = true,
                                                                    .rootTickX = FLT_MAX,
                                                                    .rootLabelLeft = FLT_MAX,
                                                                    .rootCaption = "3,33333333333333E+308",
                                                                    .x1 = 240,
                                                                    .y1 = 2274,
                                                                    .x2 = 7440,
                                                                    .y2 = 2274};

    // Both ends leave the single-precision range and are moved along the line
    // to y = ±FLT_MAX; the root -5e-36 rounds to 0.
    QTest::newRow("very large k") << Expected{.k = "1e36",
                                              .b = "5",
                                              .rangeTop = "10",
                                              .rangeBottom = "-10",
                                              .labelVisible = true,
                                              .labelCaption = "5",
                                              .labelTop = 1290,
                                              .tickY = 1290,
                                              .rootVisible = true,
                                              .rootTickX = 3720,
                                              .rootLabelLeft = 3600,
                                              .rootCaption = "0,0",
                                              .x1 = kSteepLeftX,
                                              .y1 = FLT_MAX,
                                              .x2 = kSteepRightX,
                                              .y2 = -FLT_MAX};

    // The root is +5e-36 here and -5e-36 in the row above, and both must be written 0,0: a minus
    // before a rounded zero would be wrong.
    QTest::newRow("very large negative k") << Expected{.k = "-1e36",
                                                       .b = "5",
                                                       .rangeTop = "10",
                                                       .rangeBottom = "-10",
                                                       .labelVisible = true,
                                                       .labelCaption = "5",
                                                       .labelTop = 1290,
                                                       .tickY = 1290,
                                                       .rootVisible = true,
                                                       .rootTickX = 3720,
                                                       .rootLabelLeft = 3600,
                                                       .rootCaption = "0,0",
                                                       .x1 = kSteepLeftX,
                                                       .y1 = -FLT_MAX,
                                                       .x2 = kSteepRightX,
                                                       .y2 = FLT_MAX};

    // k × (x - 3720) is beyond the largest double; the line stands upright on
    // the y axis.
    QTest::newRow("k times x beyond double") << Expected{.k = "1e306",
                                                         .b = "-10",
                                                         .rangeTop = "10",
                                                         .rangeBottom = "-10",
                                                         .labelVisible = false,
                                                         .tickY = 4980,
                                                         .rootVisible = true,
                                                         .rootTickX = 3720,
                                                         .rootLabelLeft = 3600,
                                                         .rootCaption = "0,0",
                                                         .x1 = 3720,
                                                         .y1 = FLT_MAX,
                                                         .x2 = 3720,
                                                         .y2 = -FLT_MAX};

    // A fraction draws its quotient: 1 / 2 as k, 15 / 2 = 7.5 as b (R = 10,
    // B = 1845).
    QTest::newRow("fractions") << Expected{.k = "1/2",
                                           .b = " 15 / 2",
                                           .rangeTop = "10",
                                           .rangeBottom = "-10",
                                           .labelVisible = true,
                                           .labelCaption = "7,5",
                                           .labelTop = 2520.0f - 1845.0f,
                                           .tickY = 2520.0f - 1845.0f,
                                           .rootVisible = true,
                                           .rootTickX = 3720.0f - 3690.0f,
                                           .rootLabelLeft = 3600.0f - 3690.0f,
                                           .rootCaption = "-15,0",
                                           .x1 = 240,
                                           .y1 = 2520.0f - (-1740.0f + 1845.0f),
                                           .x2 = 7440,
                                           .y2 = 2520.0f - (1860.0f + 1845.0f)};

    // b = 1000 in groups and k = 0,5 typed on a Russian layout: R = 1000.
    QTest::newRow("digit groups and yu") << Expected{.k = "0ю5",
                                                     .b = "-1 000",
                                                     .rangeTop = "1000",
                                                     .rangeBottom = "-1000",
                                                     .labelVisible = false,
                                                     .tickY = 4980,
                                                     .rootVisible = true,
                                                     .rootTickX = 3720.0f + 4920.0f,
                                                     .rootLabelLeft = 3600.0f + 4920.0f,
                                                     .rootCaption = "2000,0",
                                                     .x1 = 240,
                                                     .y1 = 2520.0f - (-1740.0f - 2460.0f),
                                                     .x2 = 7440,
                                                     .y2 = 2520.0f - (1860.0f - 2460.0f)};

    // Two messages cover the refusals below: one for a number that is too large for a double or
    // for any range, one for a zero divisor.
    const std::string_view tooLarge = plot::kNumberTooLargeMessage;
    const std::string_view byZero = plot::kDivisionByZeroMessage;
    // Builds a row that must not draw. Everything about the panel keeps its default, which does no
    // harm because the test returns before comparing it. The message stays a view into the
    // constant passed in.
    const auto refused = [](std::string k, std::string b, std::string_view message, plot::EntryBox box) {
        return Expected{
            .k = std::move(k), .b = std::move(b), .computed = false, .message = message, .faultyBox = box};
    };
    using plot::EntryBox;
    // A finite double, but the next power of ten above it is 1e309, which a double cannot hold. So
    // b is refused for want of a range, not because it could not be read.
    QTest::newRow("b beyond the largest range") << refused("1", "1.7e308", tooLarge, EntryBox::b);
    // The range depends on the magnitude of b, so the sign makes no difference to the refusal.
    QTest::newRow("negative b beyond the largest range") << refused("1", "-1.7e308", tooLarge, EntryBox::b);
    // k has no range to fit into and is refused only when it is no finite double. A slope of 1e306
    // is still drawn, as a row above shows.
    QTest::newRow("k beyond double") << refused("1e400", "5", tooLarge, EntryBox::k);
    // Gives the same words as 1.7e308 does, though it fails earlier, when read as a double.
    QTest::newRow("b beyond double") << refused("1", "1e400", tooLarge, EntryBox::b);
    // Refused for a horizontal line too: k = 0 does not excuse a b without a range.
    QTest::newRow("negative b beyond double") << refused("0", "-1e400", tooLarge, EntryBox::b);
    // Each part fits a double, but the quotient, 1e600, does not. The check must therefore cover
    // the result and not just the parts.
    QTest::newRow("k a quotient beyond double") << refused("1e300/1e-300", "5", tooLarge, EntryBox::k);
    // The numerator exceeds the largest double, about 1.8e308, and the quotient of 1.5e308 would
    // fit a double but exceed the largest range. Whichever is noticed, the words are the same.
    QTest::newRow("b a quotient beyond the largest range") << refused("1", "3e308/2", tooLarge, EntryBox::b);
    // In floating point this quotient would be an infinity, yet the message must speak of the
    // division, not of a number too large.
    QTest::newRow("k over zero") << refused("1/0", "5", byZero, EntryBox::k);
    // Zero over zero gets the division message as well, although as a double it would be NaN and
    // not an infinity.
    QTest::newRow("b zero over zero") << refused("1", "0/0", byZero, EntryBox::b);
    // Letters after a number are normally passed over with a note and the graph is drawn. They do
    // not rescue a fraction whose divisor is zero.
    QTest::newRow("k over zero, then letters") << refused("1/0abc", "5", byZero, EntryBox::k);
    // The text of k is looked at first.
    QTest::newRow("k over zero, b too large") << refused("1/0", "1e400", byZero, EntryBox::k);
    // The counterpart of the row above with the two faults exchanged. Together they show that the
    // order goes by box, k before b, and not by the kind of fault.
    QTest::newRow("k too large, b over zero") << refused("1e400", "1/0", tooLarge, EntryBox::k);
    // Within one text the zero divisor comes before the size: 2e308 alone would be too large, but
    // over 0 it is a division by zero.
    QTest::newRow("b over zero, b too large for a range") << refused("1", "2e308/0", byZero, EntryBox::b);
    // Letters in k read as 0, which is no fault, so the search for one goes on to b.
    QTest::newRow("k letters, b over zero") << refused("abc", "1/0", byZero, EntryBox::b);
    // Each part of a fraction reads as it would alone: too small is 0.
    QTest::newRow("k over a number too small") << refused("1/1e-400", "5", byZero, EntryBox::k);
    // Worked out exactly this would be 1. Since each part alone is already 0, it is refused like
    // 0/0.
    QTest::newRow("k both parts too small") << refused("1e-400/1e-400", "5", byZero, EntryBox::k);
    // The exact quotient would be 0 and could be drawn; the divisor that reads as 0 still decides.
    QTest::newRow("b zero over a number too small") << refused("1", "0/1e-400", byZero, EntryBox::b);
}

// Checks the graph as computed, before placeCaptions has moved anything. Hidden parts are skipped,
// so a row need not give values the window would not use.
void TestGraph::computeGraph() {
    QFETCH(Expected, expected);

    // The result has either a graph or a message with the box it concerns. It is kept in a local
    // because graph below is a reference into it.
    const plot::GraphResult result = plot::computeGraph(expected.k, expected.b);
    const std::optional<plot::Graph>& graph = result.graph;
    // Comes before the branch, so from here on a missing graph is an expected one and a present
    // graph may be dereferenced. QCOMPARE ends the test when the two differ.
    QCOMPARE(graph.has_value(), expected.computed);
    if (!graph) {
        // Compared as QStrings so that a failure prints the Russian words and not bytes.
        QCOMPARE(qStringFromUtf8(result.message), qStringFromUtf8(expected.message));
        QCOMPARE(result.faultyBox, expected.faultyBox);
        return;
    }

    // These two are compared without a condition: every drawn row has a range, even with both
    // boxes empty, where it is 10.
    QCOMPARE(QString::fromStdString(graph->rangeTopCaption), QString::fromStdString(expected.rangeTop));
    QCOMPARE(QString::fromStdString(graph->rangeBottomCaption), QString::fromStdString(expected.rangeBottom));

    // The flag itself is checked in every drawn row; a label shown when it should be hidden fails
    // here, before its caption matters.
    QCOMPARE(graph->interceptLabelVisible, expected.labelVisible);
    if (expected.labelVisible) {
        QCOMPARE(QString::fromStdString(graph->interceptLabelCaption),
                 QString::fromStdString(expected.labelCaption));
        COMPARE_COORDINATE(graph->interceptLabelTop, expected.labelTop);
    }
    // Outside the condition on purpose: the tick of b stays on the axis when its label is hidden
    // at b = 0 or b = ±R.
    COMPARE_COORDINATE(graph->interceptTickY, expected.tickY);

    // Tick and label are two flags in the graph but one in the row, so each is held against the
    // same expectation.
    QCOMPARE(graph->rootTickVisible, expected.rootVisible);
    QCOMPARE(graph->rootLabelVisible, expected.rootVisible);
    if (expected.rootVisible) {
        COMPARE_COORDINATE(graph->rootTickX, expected.rootTickX);
        COMPARE_COORDINATE(graph->rootLabelLeft, expected.rootLabelLeft);
        QCOMPARE(QString::fromStdString(graph->rootLabelCaption),
                 QString::fromStdString(expected.rootCaption));
    }

    // The x values are checked with the y values, because a steep line has its ends moved inwards:
    // for k = 1e36 they are at about 3380 and 4060 and not at 240 and 7440.
    COMPARE_COORDINATE(graph->x1, expected.x1);
    COMPARE_COORDINATE(graph->y1, expected.y1);
    COMPARE_COORDINATE(graph->x2, expected.x2);
    COMPARE_COORDINATE(graph->y2, expected.y2);
}

// Where the captions end up, with the model's fonts: 7 px (105 twips) a
// character, glyphs from 45 to 210 twips below a label's top, 45 twips between
// captions and 15 from the panel's edge, whose inside is 7545 × 5145 twips.
// A hidden caption's position is left unchecked.
struct Placed {
    // Typed texts, as in Expected. The rows use decimal commas, and computeGraph turns them into
    // the graph that is then placed.
    std::string k;
    std::string b;
    // Whether the label of b shows after placing; labelTop is compared only if it does.
    bool labelVisible = false;
    float labelTop = 0;
    // Separate from the label's flag: an x-intercept off the panel keeps its tick visible in the
    // graph while its label is hidden.
    bool rootTickVisible = false;
    bool rootLabelVisible = false;
    // In twips from the panel's left edge, after the label has slid inside. It counts only while
    // rootLabelVisible is true.
    float rootLabelLeft = 0;
};
// Needed before the table below first names the type, for the same reason as with Expected.
Q_DECLARE_METATYPE(Placed)

void TestGraph::placeCaptions_data() {
    // A row gives only the final positions. The comments beside the rows work out where each
    // caption stood before and which neighbour or edge moved it.
    QTest::addColumn<Placed>("expected");

    // "5" stands clear at 1290, "-5,0" at 2370: what no rule touches stays.
    QTest::newRow("nothing moves") << Placed{.k = "1",
                                             .b = "5",
                                             .labelVisible = true,
                                             .labelTop = 1290,
                                             .rootTickVisible = true,
                                             .rootLabelVisible = true,
                                             .rootLabelLeft = 2370};
    // With its label hidden b takes no room, and "10,0", from 6060 to 6480, is clear of both
    // edges. So the x-intercept label stays where it was computed.
    QTest::newRow("the label of b hidden at b = -R") << Placed{.k = "1",
                                                               .b = "-10",
                                                               .labelVisible = false,
                                                               .rootTickVisible = true,
                                                               .rootLabelVisible = true,
                                                               .rootLabelLeft = 6060};
    // Neither caption is shown here: b lies at -R and k = 0 gives no root. Placing must cope with
    // a graph in which only the range labels are left.
    QTest::newRow("and at b = -1E+7")
        << Placed{.k = "0", .b = "-1e7", .labelVisible = false, .rootTickVisible = false};

    // b = 9,99 puts the top at 62,46: its glyphs from 107,46 would overlap
    // those of "10" down to 210, so they start 45 below, at 255.
    QTest::newRow("b under the top range label") << Placed{.k = "1",
                                                           .b = "9,99",
                                                           .labelVisible = true,
                                                           .labelTop = 210,
                                                           .rootTickVisible = true,
                                                           .rootLabelVisible = true,
                                                           .rootLabelLeft = 3600 - 2457.54f};
    // Here b starts at 2520 - 0,99 × 2460 = 84,6 and not at 62,46, yet ends at the same 210. The
    // place is set by the glyphs of the range label above it, not by how far b had to move.
    QTest::newRow("b = 99 under 100")
        << Placed{.k = "0", .b = "99", .labelVisible = true, .labelTop = 210, .rootTickVisible = false};

    // b = -9,5 at 4857, glyphs down to 5067; "-10" starts at 4965, so the
    // glyphs of b end 45 above it, at 4920.
    QTest::newRow("b over the bottom range label")
        << Placed{.k = "0", .b = "-9,5", .labelVisible = true, .labelTop = 4710, .rootTickVisible = false};
    // b = -99,5 at 4967,7 would reach 5177,7, past the edge at 5130; just
    // inside it would still overlap "-100", so it goes over that.
    QTest::newRow("b stays inside the panel")
        << Placed{.k = "0", .b = "-99,5", .labelVisible = true, .labelTop = 4710, .rootTickVisible = false};

    // The tick of b at 2704,5 and "-0,5" at 3477 from its tick at 3597: "-0,75"
    // goes up by 154,5 to end 45 above it, rather than down by 265,5.
    QTest::newRow("b clear of the x-intercept label, upwards") << Placed{.k = "-1,5",
                                                                         .b = "-0,75",
                                                                         .labelVisible = true,
                                                                         .labelTop = 2550,
                                                                         .rootTickVisible = true,
                                                                         .rootLabelVisible = true,
                                                                         .rootLabelLeft = 3477};
    // b at 2854,56 reaches up into "-0,3", whose glyphs end at 2970: down by
    // 115,44 rather than up by 304,56.
    QTest::newRow("b clear of the x-intercept label, downwards") << Placed{.k = "-4",
                                                                           .b = "-1,36",
                                                                           .labelVisible = true,
                                                                           .labelTop = 2970,
                                                                           .rootTickVisible = true,
                                                                           .rootLabelVisible = true,
                                                                           .rootLabelLeft = 3516.36f};

    // The tick at 3720 - 1968 / 0,5 = -216 lies off the panel.
    QTest::newRow("x-intercept label hidden, its tick left of the panel")
        << Placed{.k = "-0,5",
                  .b = "-8",
                  .labelVisible = true,
                  .labelTop = 4488,
                  .rootTickVisible = true,
                  .rootLabelVisible = false};
    // 3720 + 2460 / 0,64 = 7563,75, past the inside's 7545.
    QTest::newRow("x-intercept label hidden, its tick right of the panel") << Placed{
        .k = "0,64", .b = "-10", .labelVisible = false, .rootTickVisible = true, .rootLabelVisible = false};
    // The tick at 30: "-15,0" from -90 slides right to start at 15.
    QTest::newRow("x-intercept label slides in from the left edge") << Placed{.k = "0,5",
                                                                              .b = "7,5",
                                                                              .labelVisible = true,
                                                                              .labelTop = 675,
                                                                              .rootTickVisible = true,
                                                                              .rootLabelVisible = true,
                                                                              .rootLabelLeft = 15};
    // The tick at 7410: "15,0" from 7290 to 7710 slides left to end at 7530.
    QTest::newRow("x-intercept label slides in from the right edge") << Placed{.k = "0,5",
                                                                               .b = "-7,5",
                                                                               .labelVisible = true,
                                                                               .labelTop = 4365,
                                                                               .rootTickVisible = true,
                                                                               .rootLabelVisible = true,
                                                                               .rootLabelLeft = 7110};
    // 3720 + 2460 / 0,65 = 7504,6: past the end of the x axis, on the panel.
    QTest::newRow("x-intercept label beyond the axis' end") << Placed{.k = "0,65",
                                                                      .b = "-10",
                                                                      .labelVisible = false,
                                                                      .rootTickVisible = true,
                                                                      .rootLabelVisible = true,
                                                                      .rootLabelLeft = 7110};
}

// Runs both steps, computing and placing, and then compares with the row. It also holds the placed
// graph against the computed one, to show that nothing but captions has moved.
void TestGraph::placeCaptions() {
    QFETCH(Placed, expected);

    // Kept unchanged as the state before placing; the checks at the end need it.
    const std::optional<plot::Graph> computed = plot::computeGraph(expected.k, expected.b).graph;
    QVERIFY(computed.has_value());
    // A copy, since placeCaptions writes into the graph it is given.
    plot::Graph graph = *computed;
    // The captions are measured in the graph before it is placed: their extents are what the
    // placing works from.
    plot::placeCaptions(graph, caption_model::measure(graph));

    // The visible flags are compared first, then a position only where its caption shows. A hidden
    // label may keep any left-over coordinate.
    QCOMPARE(graph.interceptLabelVisible, expected.labelVisible);
    if (expected.labelVisible) COMPARE_COORDINATE(graph.interceptLabelTop, expected.labelTop);
    // Placing may hide the label of an x-intercept that is off the panel, but this flag must come
    // through as computed.
    QCOMPARE(graph.rootTickVisible, expected.rootTickVisible);
    QCOMPARE(graph.rootLabelVisible, expected.rootLabelVisible);
    if (expected.rootLabelVisible) COMPARE_COORDINATE(graph.rootLabelLeft, expected.rootLabelLeft);
    // Placing moves captions only: the ticks and the line stay as computed.
    COMPARE_COORDINATE(graph.interceptTickY, computed->interceptTickY);
    // Compared even when the tick is hidden. Both sides come from the same graph, so they agree
    // whatever the field holds.
    COMPARE_COORDINATE(graph.rootTickX, computed->rootTickX);
    // Besides the positions in the row, the placed graph must satisfy the model's own rules. No
    // problem is an empty text; a null QString compares equal to it, and any other text is printed
    // by the failure.
    QCOMPARE(QString::fromStdString(caption_model::placementProblem(*computed, graph)), QString());
}

// The label of b set on the row of the x-intercept label, its glyphs from
// 2805 to 2970 as that label's are: clear of it 45 above or 45 below, both a
// move of 210. It goes up, to 2550.
void TestGraph::ofTwoEqualMovesTheUpwardOne_data() {
    // The columns are the two typed texts and the top expected after placing. Both rows expect the
    // same top, because the tie is in the vertical move and not in where the captions meet
    // sideways.
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("b");
    QTest::addColumn<float>("expectedTop");
    // "-1,0" from 3354 to 3774 under "1" from 3390 to 3495.
    QTest::newRow("the x-intercept -1,0 under b") << "1"
                                                  << "1" << 2550.0f;
    // "-0,5" from 3477 to 3897, just under the end of "1".
    QTest::newRow("the x-intercept -0,5 under the end of b") << "2"
                                                             << "1" << 2550.0f;
}

// A tie has to be set up by hand. For k = 1 and b = 1 the label of b would be computed at 2520 -
// 246 = 2274, well above the x-intercept label, so its top is overwritten before the placing.
void TestGraph::ofTwoEqualMovesTheUpwardOne() {
    QFETCH(QString, k);
    QFETCH(QString, b);
    QFETCH(float, expectedTop);
    const std::optional<plot::Graph> computed = plot::computeGraph(k.toStdString(), b.toStdString()).graph;
    QVERIFY(computed.has_value());
    // Changed twice below, first by hand and then by placeCaptions, hence not the const original.
    plot::Graph graph = *computed;
    // Only the label moves; the tick of b stays at 2274. From the top of 2760 that this gives, 210
    // up is 2550 and 210 down is 2970.
    graph.interceptLabelTop = caption_model::kRootTop;
    // Must follow the change above, or the measures would describe the label at its old height and
    // the placing would find no conflict.
    const plot::CaptionInk ink = caption_model::measure(graph);
    // States what the test rests on: the two captions really are too close. If the model's sizes
    // change so that they are not, the failure points here and not at a puzzling position.
    QVERIFY(!caption_model::apart(ink.intercept, ink.root, ink.gap));
    plot::placeCaptions(graph, ink);
    // The way out must be a move. Hiding the label would also clear the conflict, but it is not
    // accepted.
    QVERIFY(graph.interceptLabelVisible);
    COMPARE_COORDINATE(graph.interceptLabelTop, expectedTop);
}

// The sentence takes one of four forms: the line is the x axis, is parallel to it, passes through
// the origin, or crosses both axes. In the last, the x-intercept may be told exactly, as rounded,
// as far off the picture, or as near zero.
void TestGraph::description_data() {
    QTest::addColumn<QByteArray>("k");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<QString>("description");

    // With k and b both 0 no equation is read out; the line is named by the axis it covers.
    QTest::newRow("the x axis") << QByteArray("0") << QByteArray("0")
                                << QStringLiteral("Прямая совпадает с осью X.");
    // The words follow the numbers taken, so empty boxes get the sentence of two typed zeros.
    QTest::newRow("empty texts") << QByteArray("") << QByteArray("")
                                 << QStringLiteral("Прямая совпадает с осью X.");
    // There is no x-intercept to tell, and the sentence says that outright instead of leaving it
    // out.
    QTest::newRow("horizontal") << QByteArray("0") << QByteArray("5")
                                << QStringLiteral("Прямая y = 5 параллельна оси X и не пересекает её.");
    // An empty k counts as 0 here too. Standing alone, b keeps its minus directly before the
    // digits.
    QTest::newRow("horizontal below")
        << QByteArray("") << QByteArray("-2,5")
        << QStringLiteral("Прямая y = -2,5 параллельна оси X и не пересекает её.");
    // A b of 0 is left out of the equation, and neither crossing gets a number, as both are the
    // origin.
    QTest::newRow("through the origin") << QByteArray("2") << QByteArray("0")
                                        << QStringLiteral("Прямая y = 2x проходит через начало координат.");
    // A slope of exactly 1 is not written: "x" and not "1x".
    QTest::newRow("k=1 through the origin")
        << QByteArray("1") << QByteArray("0")
        << QStringLiteral("Прямая y = x проходит через начало координат.");
    // For -1 only the minus remains.
    QTest::newRow("k=-1 through the origin")
        << QByteArray("-1") << QByteArray("0")
        << QStringLiteral("Прямая y = -x проходит через начало координат.");
    // The x-intercept is -5 exactly, so it is told as its label has it, with one decimal and no
    // sign for rounding.
    QTest::newRow("classic") << QByteArray("1") << QByteArray("5")
                             << QStringLiteral(
                                    "Прямая y = x + 5 пересекает ось Y в точке 5, ось X в точке -5,0.");
    // The root tick at 3720 - (-1230) / (-1) = 2490 is on the drawn axis.
    QTest::newRow("k=-1 b<0") << QByteArray("-1") << QByteArray("-5")
                              << QStringLiteral(
                                     "Прямая y = -x - 5 пересекает ось Y в точке -5, ось X в точке -5,0.");
    // A negative b turns the plus into a minus and is written without its own sign, while the
    // crossing with the Y axis keeps it: "- 2,5" and then "-2,5".
    QTest::newRow("decimals")
        << QByteArray("2,5") << QByteArray("-2,5")
        << QStringLiteral("Прямая y = 2,5x - 2,5 пересекает ось Y в точке -2,5, ось X в точке 1,0.");
    // b is told as 1E+7, while the x-intercept is below 1e15 and so stays in plain digits, as its
    // label does.
    QTest::newRow("large range") << QByteArray("1") << QByteArray("1e7")
                                 << QStringLiteral(
                                        "Прямая y = x + 1E+7 пересекает ось Y в точке 1E+7, "
                                        "ось X в точке -10000000,0.");
    // The root tick at 3720 - 1230 / 0.001 = -1226280 is off the panel.
    QTest::newRow("root off the panel") << QByteArray("0.001") << QByteArray("5")
                                        << QStringLiteral(
                                               "Прямая y = 0,001x + 5 пересекает ось Y в точке 5, "
                                               "ось X далеко за пределами рисунка.");
    // The drawn x axis runs from 0 to 7440: 2460 / 0.6875 = 3578.18 puts the
    // root tick at 141.82 and at 7298.18, 2460 / 0.625 = 3936 at -216 and at
    // 7656. The label's -14,5 is rounded; 10 / 0.6875 = 14.545454... is told
    // to the readout's four decimals.
    QTest::newRow("root near the left end") << QByteArray("0.6875") << QByteArray("10")
                                            << QStringLiteral(
                                                   "Прямая y = 0,6875x + 10 пересекает ось Y в точке 10, "
                                                   "ось X в точке ≈-14,5455.");
    // The label, from 7178 to 7598, has to slide left to stay on the panel. What counts for the
    // words is the tick at 7298, which is on the axis, so the number is still given.
    QTest::newRow("root near the right end") << QByteArray("0.6875") << QByteArray("-10")
                                             << QStringLiteral(
                                                    "Прямая y = 0,6875x - 10 пересекает ось Y в точке -10, "
                                                    "ось X в точке ≈14,5455.");
    // The tick falls at -216, outside the panel, where its label is hidden. The words then say
    // that it is far off and do not give -16.
    QTest::newRow("root just beyond the left end")
        << QByteArray("0.625") << QByteArray("10")
        << QStringLiteral(
               "Прямая y = 0,625x + 10 пересекает ось Y в точке 10, "
               "ось X далеко за пределами рисунка.");
    // 3720 + 2460 / 0.5 = 8640, beyond the right end 7440 of the axis.
    QTest::newRow("root just beyond the right end")
        << QByteArray("0.5") << QByteArray("-100")
        << QStringLiteral(
               "Прямая y = 0,5x - 100 пересекает ось Y в точке -100, "
               "ось X далеко за пределами рисунка.");
    // The root, -5e308, does not fit a double. The words do not need it, since any root so far out
    // is told the same way; the slope is still read as typed.
    QTest::newRow("root beyond double") << QByteArray("1e-308") << QByteArray("5")
                                        << QStringLiteral(
                                               "Прямая y = 1E-308x + 5 пересекает ось Y в точке 5, "
                                               "ось X далеко за пределами рисунка.");
    // 7504,6 is past the x axis' end at 7440 but on the panel, and so is the
    // label that tells it; the words tell 10 / 0,65 = 15.384615...
    QTest::newRow("root on the panel past the axis' end")
        << QByteArray("0,65") << QByteArray("-10")
        << QStringLiteral("Прямая y = 0,65x - 10 пересекает ось Y в точке -10, ось X в точке ≈15,3846.");
    // B = 0: the panel shows no x-intercept marker, so the words give no number.
    // b is told as typed, though the double read is 4,94065645841247E-324.
    QTest::newRow("b too small to scale") << QByteArray("1") << QByteArray("5e-324")
                                          << QStringLiteral(
                                                 "Прямая y = x + 5E-324 пересекает ось Y в точке 5E-324, "
                                                 "ось X почти в начале координат.");
    // Typed, these slopes keep their digits, though the panel writes them 1
    // and -1; -5 / 1.0000000000000002 is -5 to fifteen digits, as the label
    // says.
    QTest::newRow("k a hair above 1")
        << QByteArray("1.0000000000000002") << QByteArray("5")
        << QStringLiteral(
               "Прямая y = 1,0000000000000002x + 5 пересекает ось Y в точке 5, ось X в точке -5,0.");
    // The rule for -1 must go by the exact value and not by the shortened one, or this would be
    // read as "-x". With b = 0 the sentence ends at the origin.
    QTest::newRow("k a hair below -1")
        << QByteArray("-1.0000000000000002") << QByteArray("0")
        << QStringLiteral("Прямая y = -1,0000000000000002x проходит через начало координат.");
    // The label's 0,0 stands for -5E-36.
    QTest::newRow("steep") << QByteArray("1e36") << QByteArray("5")
                           << QStringLiteral(
                                  "Прямая y = 1E+36x + 5 пересекает ось Y в точке 5, ось X около точки 0.");
}

// Compares the whole sentence, so that word order, spaces, decimal commas and the final full stop
// all count.
void TestGraph::description() {
    QFETCH(QByteArray, k);
    QFETCH(QByteArray, b);
    QFETCH(QString, description);

    const std::optional<plot::Graph> graph = caption_model::placedGraph(k.toStdString(), b.toStdString());
    // Each row has to be a pair that can be drawn: a refused one has no description to compare.
    QVERIFY(graph.has_value());
    QCOMPARE(QString::fromStdString(graph->description), description);
}

// The words for a graph that stays on the panel while the new input is refused. What goes in is
// the description shown so far, which may itself already carry the prefix.
void TestGraph::earlierGraphDescription_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("earlier");
    const QString line = QStringLiteral("Прямая y = x + 5 пересекает ось Y в точке 5, ось X в точке -5,0.");
    QTest::newRow("a graph") << line << "Прежний график: " + line;
    // Two refusals in a row must not stack the prefix, so a text that already has it comes back
    // unchanged.
    QTest::newRow("a graph refused again") << "Прежний график: " + line << "Прежний график: " + line;
    // With nothing drawn yet the result is empty too, and not a prefix with nothing behind it.
    QTest::newRow("no graph yet") << QString() << QString();
}

void TestGraph::earlierGraphDescription() {
    QFETCH(QString, shown);
    QFETCH(QString, earlier);
    // Takes only the text and no graph, so the rows can give any sentence without computing one.
    QCOMPARE(QString::fromStdString(plot::earlierGraphDescription(shown.toStdString())), earlier);
}

// Each row is one typed text and the note it must produce, empty when the text was taken whole.
// None of them may be refused, as the test needs a graph from the text both as k and as b.
void TestGraph::eachBoxSaysWhatItRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("note");

    // Wholly a number, or nothing but blanks: nothing to say.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks") << "   "
                            << "";
    // U+00A0 and U+202F are blanks to the eye, so a box holding nothing else counts as empty and
    // not as text without a number.
    QTest::newRow("no-break spaces") << "\u00A0\u202F"
                                     << "";
    // The comma is an ordinary separator and needs no note, unlike the letters ю and б that are
    // taken for one further down.
    QTest::newRow("decimal comma") << "2,5"
                                   << "";
    QTest::newRow("blanks around") << " -2,5  "
                                   << "";
    // A separator with no digits after it still belongs to the number, so nothing is left over to
    // report.
    QTest::newRow("bare comma") << "5,"
                                << "";
    QTest::newRow("fraction") << "1/2"
                              << "";
    // Blanks are allowed around the bar as well as at the ends.
    QTest::newRow("fraction with blanks") << " 7 / 2 "
                                          << "";
    // The two groups are parted by different blanks, a no-break space and a plain one, and still
    // form one number.
    QTest::newRow("digit groups") << "1\u00A0000 000"
                                  << "";
    QTest::newRow("figure space groups") << "1\u2007000\u2007000"
                                         << "";
    // The escape takes exactly four hex digits: this is U+2013, the en dash, followed by the digit
    // 3. The dash is read as a minus.
    QTest::newRow("en dash") << "\u20133"
                             << "";
    // Either part of a fraction may carry its own sign, and the dash serves as minus in both.
    QTest::newRow("en dash fraction") << "\u20131/\u20132"
                                      << "";
    // En, em and ideographic spaces on both sides are dropped like plain ones.
    QTest::newRow("wide spaces around") << "\u2002\u2003\u3000-5\u3000\u2003\u2002"
                                        << "";
    // The figure space parts digit groups in a row above; before the first digit it is just a
    // blank.
    QTest::newRow("figure space before") << "\u20075"
                                         << "";
    // A zero-width space cannot be seen, so a note about it would only puzzle the reader. It is
    // passed over like a blank.
    QTest::newRow("zero-width spaces around") << "\u200B5\u200B"
                                              << "";
    // Three marks that set a direction without showing anything. They are dropped at the ends of
    // the text, unlike the overrides further down, which are reported.
    QTest::newRow("direction marks around") << "\u200F\u061C5\u200E"
                                            << "";
    // U+FEFF can stand at either end of copied text, and here also after a blank, so blanks and
    // marks have to be skipped in any mixture.
    QTest::newRow("byte order marks") << " \uFEFF5\uFEFF"
                                      << "";
    // Nothing visible means the same as nothing typed: no note, rather than the one for text
    // without a number.
    QTest::newRow("invisible marks alone") << "\u200B\u200F\u2060"
                                           << "";
    // Digits in brackets after the separator repeat without end: 0,(3) is one third.
    QTest::newRow("repeating decimal") << "0,(3)"
                                       << "";
    // The brackets may follow ordinary decimals and may stand in both parts: -1,23636... over
    // 0,333... is about -3,709.
    QTest::newRow("repeating decimals in a fraction") << " -1,2(36) / 0,(3) "
                                                      << "";

    // Something besides the number.
    QTest::newRow("letter after") << "2x"
                                  << "Прочитано как 2; «x» — не часть числа.";
    // With no number at all the note says that 0 was taken and does not quote the text, which is
    // still there in the box.
    QTest::newRow("no number") << "abc"
                               << "Здесь нет числа, взято 0.";
    // A minus with no digit behind it is no number, not even a negative zero.
    QTest::newRow("sign alone") << " - "
                                << "Здесь нет числа, взято 0.";
    // A bar needs a numerator. The 2 behind it is not picked out as a number.
    QTest::newRow("bar without numerator") << "/2"
                                           << "Здесь нет числа, взято 0.";
    // One sign is allowed. After the second nothing is read, although a valid fraction follows.
    QTest::newRow("two signs") << "--1/2"
                               << "Здесь нет числа, взято 0.";
    // The minus of a zero is dropped in the note: it reads 0 and not -0.
    QTest::newRow("zero then letters") << "-0x"
                                       << "Прочитано как 0; «x» — не часть числа.";
    // An e belongs to the number only with digits after it. Otherwise reading ends before it, and
    // it becomes the rest.
    QTest::newRow("exponent without digits") << "1e"
                                             << "Прочитано как 1; «e» — не часть числа.";
    // The number is told in the program's own form, with a capital E, and the blank before the
    // unit is not quoted.
    QTest::newRow("unit after") << "2,5e-7 см"
                                << "Прочитано как 2,5E-7; «см» — не часть числа.";
    // A group after a blank must have three digits. Two zeros do not make one, so the number ends
    // at 1 and is not taken for 100.
    QTest::newRow("group of two") << "1 00"
                                  << "Прочитано как 1; «00» — не часть числа.";
    // The same rule keeps two separate numbers from being joined into 1234.
    QTest::newRow("two numbers") << "12 34"
                                 << "Прочитано как 12; «34» — не часть числа.";
    // Without a denominator the bar is the rest, and the numerator stands as a number by itself.
    QTest::newRow("bar without denominator") << "1/"
                                             << "Прочитано как 1; «/» — не часть числа.";
    // The second bar leaves the first without a denominator, so reading falls back to the 1 and
    // quotes everything from the first bar on.
    QTest::newRow("two bars") << "1//2"
                              << "Прочитано как 1; «//2» — не часть числа.";
    // One bar is taken and 1/2 is worked out. The second starts the rest, so the result is neither
    // 1/6 nor 1,5.
    QTest::newRow("two fractions") << "1/2/3"
                                   << "Прочитано как 0,5; «/3» — не часть числа.";
    // Without the closing bracket the period is not read at all. The comma still goes with the 0,
    // as in "5,", and is not quoted.
    QTest::newRow("unclosed period") << "0,(3"
                                     << "Прочитано как 0; «(3» — не часть числа.";
    // A period is understood only after a decimal separator; behind a whole number the brackets
    // are foreign text.
    QTest::newRow("period without separator") << "12(3)"
                                              << "Прочитано как 12; «(3)» — не часть числа.";
    // No exponent is taken after a period. The value is told to fifteen digits, as many as the
    // other quotients here.
    QTest::newRow("exponent after a period") << "0,(3)e2"
                                             << "Прочитано как 0,333333333333333; «e2» — не часть числа.";
    // What is told is the quotient and not the fraction as typed. The blanks on both sides of the
    // letters are left out of the quotation.
    QTest::newRow("fraction then letters") << "1/3 abc "
                                           << "Прочитано как 0,333333333333333; «abc» — не часть числа.";
    QTest::newRow("a long rest is cut")
        << "5" + QString(40, u'ж') << "Прочитано как 5; «" + QString(30, u'ж') + "…» — не часть числа.";
    // The limit itself: thirty characters are quoted whole, and the ellipsis appears only when
    // something has been left out.
    QTest::newRow("a rest of thirty is whole")
        << "5" + QString(30, u'ж') << "Прочитано как 5; «" + QString(30, u'ж') + "» — не часть числа.";
    // What is quoted loses its blanks and invisible marks at both ends, so that the quotation
    // marks close on something visible.
    QTest::newRow("invisible marks around the rest") << "5 \u200Bx\u200F\u3000"
                                                     << "Прочитано как 5; «x» — не часть числа.";
    // The mark before the minus is skipped, but the one between the minus and the 5 cuts the sign
    // off from its digit. Marks are passed over only around a number, not inside it.
    QTest::newRow("a sign after a mark") << "\u200F-\u200F5"
                                         << "Здесь нет числа, взято 0.";

    // Control characters in the rest are shown by their pictures.
    QTest::newRow("NUL") << QString::fromUtf8("5\0 3", 4) << "Прочитано как 5; «␀ 3» — не часть числа.";
    // Both are shown as symbols so that the note stays on one line.
    QTest::newRow("tab and line break inside") << "5x\ty\nz"
                                               << "Прочитано как 5; «x␉y␊z» — не часть числа.";
    // The escape gets a symbol of its own, while the "[1m" behind it is ordinary text and stays.
    // Delete lies apart from the other control characters and has to be covered as well.
    QTest::newRow("escape and delete") << "5\u001B[1m\u007F"
                                       << "Прочитано как 5; «␛[1m␡» — не часть числа.";
    // The controls from U+0080 to U+009F have no pictures in Unicode, so each is shown as the
    // replacement character U+FFFD.
    QTest::newRow("C1 control") << "5x\u0085y\u009B"
                                << "Прочитано как 5; «x\uFFFDy\uFFFD» — не часть числа.";
    // A control that turns the text round shows as its code point, so that
    // it turns neither the rest nor the words after it round.
    QTest::newRow("an override in the rest") << "5x\u202Ey"
                                             << "Прочитано как 5; «x⟨U+202E⟩y» — не часть числа.";
    // Embeddings, isolates and overrides are all written out, wherever they stand in relation to
    // each other.
    QTest::newRow("embeddings inside an isolate")
        << "5x\u202B\u2067y\u202Ez"
        << "Прочитано как 5; «x⟨U+202B⟩⟨U+2067⟩y⟨U+202E⟩z» — не часть числа.";
    // A pair that opens and closes properly is not exempt: the closing U+202C is spelled out like
    // the opening.
    QTest::newRow("a closed override") << "5x\u202Ey\u202Cz"
                                       << "Прочитано как 5; «x⟨U+202E⟩y⟨U+202C⟩z» — не часть числа.";
    // A closing control with nothing to close is spelled out too, so the text does not have to be
    // checked for pairs.
    QTest::newRow("an end without a start") << "5x\u202Cy\u2069z"
                                            << "Прочитано как 5; «x⟨U+202C⟩y⟨U+2069⟩z» — не часть числа.";
    // The spelled-out form counts as the one character it stands for: x, the override and 28
    // letters make the thirty.
    QTest::newRow("a long rest keeps its override")
        << "5x\u202E" + QString(40, u'ж')
        << "Прочитано как 5; «x⟨U+202E⟩" + QString(28, u'ж') + "…» — не часть числа.";
    // An override before the digit is not skipped like a mark, so no number is found. Here the
    // text is quoted, as the 5 seen in the box would otherwise contradict the note.
    QTest::newRow("an override around the number")
        << "\u200F\u202E5\u202C\u200E"
        << "Здесь нет числа, взято 0; «⟨U+202E⟩5⟨U+202C⟩» — не число.";
    // The 29 letters and the first picture make thirty; the second control is beyond the limit and
    // gives way to the ellipsis.
    QTest::newRow("a picture is one character of a long rest")
        << "5" + QString(29, u'ж') + "\u0001\u0002"
        << "Прочитано как 5; «" + QString(29, u'ж') + "␁…» — не часть числа.";

    // A number too small for a double.
    QTest::newRow("too small") << "1e-400"
                               << "Прочитано как 0: число слишком мало.";
    // The minus is lost with the digits, and the note speaks of 0.
    QTest::newRow("too small, negative") << "-1e-400"
                                         << "Прочитано как 0: число слишком мало.";
    // Two remarks can be due at once. The one about the size comes first, the rest after a
    // semicolon.
    QTest::newRow("too small, then letters") << "1e-400 см"
                                             << "Прочитано как 0: число слишком мало; «см» — не часть числа.";
    // The letter taken for a comma is named in brackets even though the value has come to 0.
    QTest::newRow("too small with yu") << "1ю5e-400"
                                       << "Прочитано как 0 («ю» принято за запятую): число слишком мало.";
    // The numerator alone is already below the smallest double, so the whole fraction is 0 for
    // that reason.
    QTest::newRow("too small a numerator") << "1e-400/3"
                                           << "Прочитано как 0: число слишком мало.";
    // Both parts fit a double and only the quotient, 1e-600, does not, so the result has to be
    // checked and not just the parts.
    QTest::newRow("too small a quotient") << "1e-300/1e300"
                                          << "Прочитано как 0: число слишком мало.";
    // The value is exactly 0 whatever the exponent says: nothing was lost, and nothing is
    // reported.
    QTest::newRow("zero is not too small") << "0e-400"
                                           << "";
    // The other side of the limit: the smallest value above zero that a double holds is read as
    // itself.
    QTest::newRow("the smallest double") << "5e-324"
                                         << "";

    // A letter taken for the comma.
    QTest::newRow("yu") << "2ю5"
                        << "Прочитано как 2,5 («ю» принято за запятую).";
    // The second of the two letters accepted as a separator; the note names the one that was
    // typed.
    QTest::newRow("be") << "0б25"
                        << "Прочитано как 0,25 («б» принято за запятую).";
    // 1,5 / 2,5 = 0,6. The note puts ю before б although б comes first in the text, so the order
    // is fixed and not that of typing.
    QTest::newRow("both") << "1б5/2ю5"
                          << "Прочитано как 0,6 («ю» и «б» приняты за запятую).";
    // Here the reading is explained first and the rest quoted after it, in the same order as with
    // a number too small.
    QTest::newRow("yu and letters") << "2ю5x"
                                    << "Прочитано как 2,5 («ю» принято за запятую); «x» — не часть числа.";
    // Unlike a real comma, the letter needs a digit behind it to be taken for one. Without it, it
    // is simply a letter after the number.
    QTest::newRow("yu at the end") << "2ю"
                                   << "Прочитано как 2; «ю» — не часть числа.";
    // It needs a digit in front as well. The 5 is not searched for behind it.
    QTest::newRow("yu at the start") << "ю5"
                                     << "Здесь нет числа, взято 0.";
}

// Each box gets the note of its own text, whatever the other one holds.
void TestGraph::eachBoxSaysWhatItRead() {
    // Tries the text in both boxes in turn, because the note must depend on the text and not on
    // the box.
    QFETCH(QString, text);
    QFETCH(QString, note);

    // The conversion to UTF-8 keeps the length, so the row with a NUL inside reaches the parser
    // whole.
    const std::string typed = text.toStdString();
    // The other box holds "7x", which has a known note of its own. If the notes were mixed up or
    // written to the wrong box, one of the two comparisons would fail.
    const std::optional<plot::Graph> asK = plot::computeGraph(typed, "7x").graph;
    QVERIFY(asK.has_value());
    QCOMPARE(QString::fromStdString(asK->noteK), note);
    QCOMPARE(QString::fromStdString(asK->noteB), QString("Прочитано как 7; «x» — не часть числа."));

    // Now the other box is empty, so any note found on k could only have come from b.
    const std::optional<plot::Graph> asB = plot::computeGraph("", typed).graph;
    QVERIFY(asB.has_value());
    QCOMPARE(QString::fromStdString(asB->noteB), note);
    // The empty box must stay silent even while the other has something to say.
    QVERIFY(asB->noteK.empty());
}

// The rows go through the ways the two terms are joined or left out. Numbers come out with a
// decimal comma and a capital E, however they were typed.
void TestGraph::equation_data() {
    QTest::addColumn<QByteArray>("k");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<QString>("equation");

    // One term always remains: with k and b both 0 it is the 0, so the equation is never left
    // without a right side.
    QTest::newRow("the x axis") << QByteArray("0") << QByteArray("0") << QStringLiteral("y = 0");
    QTest::newRow("empty texts") << QByteArray("") << QByteArray("") << QStringLiteral("y = 0");
    // Without an x term b keeps its minus attached, "y = -2,5", and is not set off by blanks.
    QTest::newRow("horizontal below") << QByteArray("0") << QByteArray("-2,5") << QStringLiteral("y = -2,5");
    // A b of 0 is dropped; there is no "+ 0".
    QTest::newRow("through the origin") << QByteArray("2") << QByteArray("0") << QStringLiteral("y = 2x");
    QTest::newRow("k=1") << QByteArray("1") << QByteArray("5") << QStringLiteral("y = x + 5");
    // The leading minus belongs to the slope and stands close to x; the one of b becomes an
    // operator between blanks.
    QTest::newRow("k=-1 b<0") << QByteArray("-1") << QByteArray("-5") << QStringLiteral("y = -x - 5");
    // One text has a point and the other a comma, yet both are written with a comma.
    QTest::newRow("decimals") << QByteArray("-0.5") << QByteArray("1,25")
                              << QStringLiteral("y = -0,5x + 1,25");
    // The E forms are used for slope and intercept alike, and the minus of b still turns into the
    // operator.
    QTest::newRow("exponents") << QByteArray("1e-308") << QByteArray("-1e300")
                               << QStringLiteral("y = 1E-308x - 1E+300");
}

// The equation names a saved file: it is the one the description reads out.
void TestGraph::equation() {
    QFETCH(QByteArray, k);
    QFETCH(QByteArray, b);
    QFETCH(QString, equation);

    const std::optional<plot::Graph> graph = caption_model::placedGraph(k.toStdString(), b.toStdString());
    QVERIFY(graph.has_value());
    QCOMPARE(QString::fromStdString(graph->equation), equation);
    // The x axis is described without an equation, so it is left out here. The blank added behind
    // the equation makes the match end where the equation ends: otherwise "y = x + 5" would also
    // be found in a sentence about "y = x + 55".
    if (equation != QStringLiteral("y = 0"))
        QVERIFY(QString::fromStdString(graph->description).startsWith("Прямая " + equation + " "));
}

// scaledB is b in twips, worked out by hand as b / R × 2460, so that the true line used for
// comparison does not depend on the scaling under test. For b = -2,5 and R = 10 it is -615.
void TestGraph::steepLineCrossesPanelWhereTrueLineDoes_data() {
    QTest::addColumn<QByteArray>("k");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<double>("scaledB");

    QTest::newRow("k=1e36 b=5") << QByteArray("1e36") << QByteArray("5") << 1230.0;
    QTest::newRow("k=-1e36 b=-1000") << QByteArray("-1e36") << QByteArray("-1000") << -2460.0;
    // Only just beyond single precision: 3.5e35 × 3480 is about 1.2e39 against a limit of 3.4e38.
    // The ends move in to roughly 972 twips on either side of the y axis.
    QTest::newRow("k=3.5e35 b=1e308") << QByteArray("3.5e35") << QByteArray("1e308") << 2460.0;
    // Here k times the distance from the axis overflows even a double, so the ends cannot be found
    // from that product alone.
    QTest::newRow("k=1e306 b=5") << QByteArray("1e306") << QByteArray("5") << 1230.0;
    QTest::newRow("k=-1e306 b=-10") << QByteArray("-1e306") << QByteArray("-10") << -2460.0;
    // Steep but within range: 1e20 × 3480 is a valid float, so nothing forces the ends inwards.
    QTest::newRow("k=1e20 b=5") << QByteArray("1e20") << QByteArray("5") << 1230.0;
    // The ends lie near 4.3e11 twips, where floats are 32768 apart. Rounding by half of that
    // shifts the crossing by only about 0.0001 twip, since it is divided by the slope.
    QTest::newRow("k=123456789 b=-2,5") << QByteArray("123456789") << QByteArray("-2,5") << -615.0;
}

// Wherever the ends of a steep line end up, the piece drawn across the panel,
// from its top to its bottom, must be where the true line is.
void TestGraph::steepLineCrossesPanelWhereTrueLineDoes() {
    QFETCH(QByteArray, k);
    QFETCH(QByteArray, b);
    QFETCH(double, scaledB);

    const std::optional<plot::Graph> graph = plot::computeGraph(k.toStdString(), b.toStdString()).graph;
    QVERIFY(graph.has_value());
    // Checked before the interpolation, which would turn an infinity into NaN and hide what went
    // wrong.
    QVERIFY(std::isfinite(graph->x1) && std::isfinite(graph->y1));
    QVERIFY(std::isfinite(graph->x2) && std::isfinite(graph->y2));
    // The division below is by the difference of the two. Equal values would also mean that a
    // steep line had come out horizontal.
    QVERIFY(graph->y1 != graph->y2);

    // The slope is read here apart from the code under test. The comma is replaced because
    // readDouble knows only the point, and on a copy, because replace works in place.
    const plot::Frame::Line line{readDouble(QByteArray(k).replace(',', '.').toStdString()), scaledB};
    // The top edge, the x axis, and a level just past the inside's lower edge at 5145, so that the
    // whole visible piece is covered.
    for (const double y : {0.0, plot::Frame::kOriginY, 5175.0}) {
        // The casts matter: with ends at ±FLT_MAX the difference is twice the largest float and
        // would be infinite in single precision. For such ends t is practically 0.5 at all three
        // heights.
        const double t = (y - graph->y1) / (double(graph->y2) - graph->y1);
        const double drawnX = graph->x1 + t * (double(graph->x2) - graph->x1);
        const double trueX = line.xAt(y);
        // Half a twip is a thirtieth of a pixel, so a line that passes is drawn where the true one
        // would be.
        QVERIFY2(std::fabs(drawnX - trueX) <= 0.5,
                 QByteArray("at y = " + numberText(y) + " the line is drawn at x = " + numberText(drawnX) +
                            " instead of " + numberText(trueX))
                     .constData());
    }
}

// Lines of every slope and intercept a double holds: nothing the window is
// given may be infinite or NaN, and both ends must lie on the line itself.
void TestGraph::randomLinesStayFiniteAndOnTheLine() {
    using plot::Frame;
    // A fixed seed gives the same samples in every run, so a failure can be repeated. The output
    // of mt19937_64 is laid down by the standard and does not vary with the library.
    std::mt19937_64 random(20240521);
    // The largest power of ten a double holds, and so the limit for the magnitude of b.
    const double largestRange = readDouble("1e308");

    // Every bit pattern of a finite double is equally likely for the wide
    // samples; the narrow ones keep to the magnitudes that reach the panel,
    // the top ones to the last binade, on both sides of the largest range.
    enum class Spread { Narrow, Wide, Top };
    // Draws 64 random bits and reads them as a double, after replacing the exponent for two of the
    // three spreads. Uniform random numbers would nearly all be of one magnitude and miss the very
    // small and very large ones.
    const auto randomValue = [&random](Spread spread) {
        for (;;) {
            std::uint64_t bits = random();
            // For the wide spread the bits stay as drawn, so tiny, huge and subnormal values all
            // occur.
            if (spread != Spread::Wide) {
                // The stored exponent is the true one plus 1023. Top takes 2046, values from
                // 2^1023 (about 9e307) up to the largest double, which puts 1e308 inside the
                // interval. Narrow takes 1003 to 1043, magnitudes from 2^-20 to just under 2^21.
                const std::uint64_t exponent = spread == Spread::Top ? 2046 : 1023 - 20 + random() % 41;
                // The mask clears the 11 exponent bits and keeps the sign and the 52 bits of the
                // fraction, so both signs and all fractions remain possible.
                bits = (bits & 0x800F'FFFF'FFFF'FFFFull) | (exponent << 52);
            }
            const double value = std::bit_cast<double>(bits);
            // The wide spread can hit an infinity or a NaN, and the loop then draws again. One
            // value in sixteen is replaced by 0, which random bits would practically never give,
            // although k = 0 and b = 0 each have rules of their own.
            if (std::isfinite(value)) return random() % 16 == 0 ? 0.0 : value;
        }
    };

    // Both outcomes are counted so that the end of the test can tell whether each was reached.
    int computed = 0;
    int tooLarge = 0;
    constexpr int kSamples = 4000;
    for (int i = 0; i < kSamples; ++i) {
        // Alternates by parity while b goes by thirds, so within six samples every pairing of wide
        // and narrow occurs.
        const double k = randomValue(i % 2 == 0 ? Spread::Wide : Spread::Narrow);
        // Every tenth b comes from the top binade, where about nine in ten of the nonzero values
        // exceed 1e308 and must be refused. This test has precedence over the one by thirds.
        const double b = randomValue(i % 10 == 5 ? Spread::Top : i % 3 == 0 ? Spread::Wide : Spread::Narrow);
        // The graph is computed from text, but the checks below use the doubles k and b
        // themselves. They agree because the text reads back as exactly the same double.
        const std::string textK = shortestText(k);
        const std::string textB = shortestText(b);
        // Goes into each failure message, so that the pair can be copied into a table row.
        const QByteArray where = QByteArray::fromStdString("k = " + textK + ", b = " + textB);

        const std::optional<plot::Graph> graph = plot::computeGraph(textK, textB).graph;
        // b alone decides: k is finite in every sample, and no finite slope is refused. The
        // comparison includes 1e308 itself, which still has a range.
        QVERIFY2(graph.has_value() == (std::fabs(b) <= largestRange), where.constData());
        // An expected refusal, as the check above has passed; there is no graph to look at
        // further.
        if (!graph) {
            ++tooLarge;
            continue;
        }
        ++computed;

        // The frame's range is the one worked out on its own.
        const double range = rangeFor(b)->range;
        const std::optional<Frame> frame = Frame::forIntercept(b);
        // The frame is tested first and its range after it, so a missing frame fails the check and
        // is not dereferenced. Exact equality is meant: the range is one particular double.
        QVERIFY2(frame && frame->range() == range, where.constData());
        // The line in twips on which the ends are later checked.
        const Frame::Line line = frame->line(k, b);
        // The label gives way at the origin and at both ends of the range, where b is exactly 0 or
        // ±R.
        QVERIFY2(graph->interceptLabelVisible == (b != 0 && std::fabs(b) != range), where.constData());
        // The height in twips is asked and not b itself: 5e-324 is not 0, but its height is, and
        // then there is no marker.
        QVERIFY2(graph->rootTickVisible == (k != 0 && line.rise != 0), where.constData());
        // This holds before placing, which may afterwards hide the label alone.
        QVERIFY2(graph->rootLabelVisible == graph->rootTickVisible, where.constData());
        // As |b| is at most R, the tick lies between 2520 - 2460 = 60 and 2520 + 2460 = 4980.
        QVERIFY2(graph->interceptTickY >= Frame::kOriginY - Frame::kRangeTwips &&
                     graph->interceptTickY <= Frame::kOriginY + Frame::kRangeTwips,
                 where.constData());
        if (graph->interceptLabelVisible)
            QVERIFY2(std::isfinite(graph->interceptLabelTop), where.constData());
        // Of a hidden marker nothing is asked, as its values are not used.
        if (graph->rootTickVisible) {
            // The root may lie far beyond single precision, as with a tiny k; its position must
            // then be a finite number all the same.
            QVERIFY2(std::isfinite(graph->rootTickX) && std::isfinite(graph->rootLabelLeft),
                     where.constData());
            const std::string& caption = graph->rootLabelCaption;
            const std::size_t firstDigit = caption.starts_with('-') ? 1 : 0;
            // After an optional minus there must be a digit, which rules out "inf", "nan" and a
            // minus alone. The length is tested first so that the index stays within the text.
            QVERIFY2(caption.size() > firstDigit && caption[firstDigit] >= '0' && caption[firstDigit] <= '9',
                     (where + ", root caption " + QByteArray::fromStdString(caption)).constData());
        }

        // Placing is tried on a copy, because the ends are still checked on the computed graph
        // below and the comparison needs both.
        plot::Graph placed = *graph;
        plot::placeCaptions(placed, caption_model::measure(*graph));
        // The random lines have no expected positions, so only the model's rules are asked: an
        // empty text means that none is broken.
        const std::string problem = caption_model::placementProblem(*graph, placed);
        QVERIFY2(problem.empty(), (where + ": " + QByteArray::fromStdString(problem)).constData());

        // An end is either at the panel's edge or moved towards the y axis.
        QVERIFY2(graph->x1 >= Frame::kLineLeft && graph->x1 <= Frame::kOriginX, where.constData());
        // The right end may come in as far as the y axis but not across it, so the left end never
        // passes the right. For a slope such as 1e306 both stand at 3720.
        QVERIFY2(graph->x2 >= Frame::kOriginX && graph->x2 <= Frame::kLineRight, where.constData());

        // Both ends get the same checks; the pairs keep the x and y of one end together.
        for (const auto& [x, y] : {std::pair{graph->x1, graph->y1}, std::pair{graph->x2, graph->y2}}) {
            // Must come before the distance is worked out, which would mean nothing for an
            // infinity or a NaN.
            QVERIFY2(std::isfinite(x) && std::isfinite(y), where.constData());
            // The end is judged by its distance from the line and not by expected coordinates,
            // since a steep line may have had its ends moved along it.
            const LineEndCheck end = checkLineEnd(line, x, y);
            QVERIFY2(end.onTheLine(), (where + ": the end (" + numberText(x) + ", " + numberText(y) +
                                       ") is " + numberText(end.distance) + " off the line")
                                          .constData());
        }
    }
    // The samples must have reached both outcomes for the test to mean anything.
    QVERIFY(computed > kSamples / 2);
    // Without a single refusal the limit on b would have gone untested. The 400 samples with i %
    // 10 == 5 are there to reach it.
    QVERIFY(tooLarge > 0);
}

// A main function without an application object, as nothing here needs an event loop or a window.
// The moc output is included after the class because Q_OBJECT stands in a source file, and that
// code needs the full definition.
QTEST_APPLESS_MAIN(TestGraph)
#include "tst_graph.moc"
