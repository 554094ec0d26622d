// Lines compared on one panel: which of them are kept and in which style,
// the range they share, where the newest crosses each earlier one, the
// legend's rows and corner, the words for a screen reader, and the styles
// themselves.
#include "plot/compare.h"

#include "numbers/rect.h"
#include "plot/frame.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using plot::Corner;
using plot::Frame;
using plot::KeptLine;
using plot::Meeting;

// A line whose equation in words is its equation, as for a pupil's integers.
KeptLine lineOf(double k, double b, const char* equation, int style = -1) {
    return {k, b, equation, equation, style};
}

// Two parallel lines of the slope 1/3, typed as a fraction.
std::vector<KeptLine> thirds() {
    return {{1.0 / 3, 1, "y = 0,333333333333333x + 1", "y = 1/3x + 1"},
            {1.0 / 3, -2, "y = 0,333333333333333x - 2", "y = 1/3x - 2"}};
}

Frame frameFor(const std::vector<KeptLine>& lines) {
    const std::optional<Frame> frame = Frame::forIntercept(plot::rangeIntercept(lines));
    if (!frame) qFatal("no frame for these lines");
    return *frame;
}

QStringList equationsOf(const std::vector<KeptLine>& lines) {
    QStringList equations;
    for (const KeptLine& line : lines) equations << QString::fromStdString(line.equation);
    return equations;
}

QList<int> stylesOf(const std::vector<KeptLine>& lines) {
    QList<int> styles;
    for (const KeptLine& line : lines) styles << line.style;
    return styles;
}

// Lines pressed one after another onto those kept, each named by its
// equation, with a slope of its own.
struct Presses {
    std::vector<KeptLine> kept;
    int count = 0;
    QStringList equations;  // those kept after the last press
    QList<int> styles;
    QString dropped;  // by the last press; empty when none
};

// y = kx + b, where its equation does not count.
struct Slope {
    double k = 0, b = 0;
    KeptLine line() const { return lineOf(k, b, "y"); }
};

// Where two lines cross, in units and in twips.
struct Where {
    double x = 0, y = 0;
    double twipsX = 0, twipsY = 0;
    bool onPanel = false;
};

// The newest line against one earlier line.
struct Meet {
    Slope earlier, newest;
    Meeting meeting = Meeting::crossing;
    Where where;
    QString text;
};

struct Description {
    std::vector<KeptLine> lines;
    std::optional<KeptLine> dropped;
    QString text;
};

struct Legend {
    std::vector<KeptLine> lines;
    std::vector<numbers::Rect> captions;
    Corner corner = Corner::topLeft;
};

const char* nameOf(Corner corner) {
    switch (corner) {
        case Corner::topLeft: return "top left";
        case Corner::topRight: return "top right";
        case Corner::bottomLeft: return "bottom left";
        case Corner::bottomRight: return "bottom right";
    }
    return "no corner";
}

QList<double> edgesOf(const numbers::Rect& box) {
    return {box.left, box.top, box.right, box.bottom};
}

// The relative luminance of an sRGB colour, as WCAG 2 defines it.
double luminance(const plot::LineStyle& style) {
    const auto linear = [](unsigned char channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(style.red) + 0.7152 * linear(style.green) + 0.0722 * linear(style.blue);
}

// The legend of these tests: 1500 by 600 twips, 60 from the panel's edges,
// 45 from every caption.
constexpr double kLegendWidth = 1500, kLegendHeight = 600, kLegendMargin = 60, kGap = 45;

// What the window tells of the newest line itself, after the comparison.
constexpr const char* kNewestDescription = "Прямая y = -x + 4 пересекает ось X в точке (4; 0).";

// A caption inside each corner's box.
constexpr numbers::Rect kInTopLeft{200, 200, 400, 400};
constexpr numbers::Rect kInTopRight{6200, 200, 6400, 400};
constexpr numbers::Rect kInBottomLeft{200, 4600, 400, 4800};
constexpr numbers::Rect kInBottomRight{6200, 4600, 6400, 4800};

}  // namespace

Q_DECLARE_METATYPE(Slope)
Q_DECLARE_METATYPE(std::vector<KeptLine>)
Q_DECLARE_METATYPE(Presses)
Q_DECLARE_METATYPE(Meet)
Q_DECLARE_METATYPE(Description)
Q_DECLARE_METATYPE(Legend)
Q_DECLARE_METATYPE(Corner)

namespace plot {

char* toString(const Corner& corner) {
    return qstrdup(nameOf(corner));
}

}  // namespace plot

class TestCompare : public QObject {
    Q_OBJECT

private slots:
    // Presses of L1, L2, ...: the sixth line is the last one kept in full;
    // the seventh drops L1 and the eighth L2. The line that was newest takes
    // the lowest style no kept line holds: L6 the last free one, 4; L7 the 0
    // that L1 left, L8 the 1 of L2, and so round.
    void keptAfterPresses_data() {
        QTest::addColumn<Presses>("presses");
        QTest::newRow("first line") << Presses{{}, 1, {"L1"}, {-1}, {}};
        QTest::newRow("second line") << Presses{{}, 2, {"L1", "L2"}, {0, -1}, {}};
        QTest::newRow("sixth line, nothing dropped")
            << Presses{{}, 6, {"L1", "L2", "L3", "L4", "L5", "L6"}, {0, 1, 2, 3, 4, -1}, {}};
        QTest::newRow("seventh line drops the oldest")
            << Presses{{}, 7, {"L2", "L3", "L4", "L5", "L6", "L7"}, {1, 2, 3, 4, 0, -1}, "L1"};
        QTest::newRow("eighth line drops the next oldest")
            << Presses{{}, 8, {"L3", "L4", "L5", "L6", "L7", "L8"}, {2, 3, 4, 0, 1, -1}, "L2"};
        // L8 takes the 2 of L3, L9 the 3 of L4, L10 the 4 of L5.
        QTest::newRow("eleventh line, the styles round again")
            << Presses{{}, 11, {"L6", "L7", "L8", "L9", "L10", "L11"}, {0, 1, 2, 3, 4, -1}, "L5"};
        // Kept lines whose styles leave a gap: the newest of them takes it.
        QTest::newRow("the lowest free style, not the next in turn")
            << Presses{{lineOf(10, 0, "A", 3), lineOf(11, 0, "B", 0), lineOf(12, 0, "C")},
                       1,
                       {"A", "B", "C", "L1"},
                       {3, 0, 1, -1},
                       {}};
    }
    void keptAfterPresses() {
        QFETCH(Presses, presses);
        std::vector<KeptLine> kept = presses.kept;
        std::optional<KeptLine> dropped;
        for (int i = 1; i <= presses.count; ++i) {
            const std::string equation = "L" + std::to_string(i);
            const plot::KeptLines after = plot::withNewest(kept, lineOf(i, 0, equation.c_str()));
            // Each line that stays keeps the style it had, but the one that
            // was newest; no two earlier lines share a style.
            for (std::size_t j = 0; j + 1 < after.lines.size(); ++j) {
                const KeptLine& line = after.lines[j];
                QVERIFY2(line.style >= 0 && line.style < plot::kMostLines - 1, line.equation.c_str());
                for (std::size_t other = 0; other < j; ++other)
                    QVERIFY2(after.lines[other].style != line.style, line.equation.c_str());
                for (std::size_t before = 0; before + 1 < kept.size(); ++before)
                    if (kept[before].equation == line.equation) QCOMPARE(line.style, kept[before].style);
            }
            QCOMPARE(after.lines.back().equation, equation);
            kept = after.lines;
            dropped = after.dropped;
        }
        QCOMPARE(equationsOf(kept), presses.equations);
        QCOMPARE(stylesOf(kept), presses.styles);
        QCOMPARE(dropped ? QString::fromStdString(dropped->equation) : QString(), presses.dropped);
    }

    // The y range is chosen from the largest |b|: the smallest of 10, 100,
    // 1000, ... not below it.
    void rangeOfTheLargestIntercept_data() {
        QTest::addColumn<QList<double>>("intercepts");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("range");
        QTest::newRow("one line") << QList<double>{3} << 3.0 << 10.0;
        QTest::newRow("all through the origin") << QList<double>{0, 0} << 0.0 << 10.0;
        QTest::newRow("10 and -10") << QList<double>{10, -10} << 10.0 << 10.0;
        QTest::newRow("the negative one is largest") << QList<double>{2, -11, 5} << 11.0 << 100.0;
        QTest::newRow("100 exactly") << QList<double>{-5, 100} << 100.0 << 100.0;
        QTest::newRow("just past 100") << QList<double>{50, -101} << 101.0 << 1000.0;
        QTest::newRow("the newest is not the largest") << QList<double>{-2e5, 3, 7} << 2e5 << 1e6;
    }
    void rangeOfTheLargestIntercept() {
        QFETCH(QList<double>, intercepts);
        QFETCH(double, largest);
        QFETCH(double, range);
        std::vector<KeptLine> lines;
        for (const double b : intercepts) lines.push_back(lineOf(1, b, "y"));
        QCOMPARE(plot::rangeIntercept(lines), largest);
        QCOMPARE(frameFor(lines).range(), range);
    }

    // The newest line against one earlier line, in the frame of the two:
    // x = (b' - b) / (k - k'), y = kx + b; in twips x = 3720 + 2460 x / R
    // and y = 2520 - 2460 y / R. On the panel means between the drawn
    // line's ends, 240 and 7440, and within the inside's height, 0 to 5145.
    void newestMeetsAnEarlierLine_data() {
        QTest::addColumn<Meet>("meet");
        const Meeting crossing = Meeting::crossing;
        // y = x and y = -2x + 1 at (1/3; 1/3); 246 twips to a unit.
        QTest::newRow("on the panel, rounded")
            << Meet{{1, 0}, {-2, 1}, crossing, {1.0 / 3, 1.0 / 3, 3802, 2438, true}, "(≈0,3333; ≈0,3333)"};
        QTest::newRow("on the panel, whole")
            << Meet{{2, 1}, {-1, 4}, crossing, {1, 3, 3966, 1782, true}, "(1; 3)"};
        // -x + 4 = 2x - 3 at 7/3.
        QTest::newRow("on the panel, at thirds")
            << Meet{{2, -3}, {-1, 4}, crossing, {7.0 / 3, 5.0 / 3, 4294, 2110, true}, "(≈2,3333; ≈1,6667)"};
        // (0 - 5) / (1,01 - 1) = -500, some 120 000 twips left of the panel.
        QTest::newRow("off the panel, far to the left") << Meet{
            {1, 0}, {1.01, 5}, crossing, {-500, -500, 3720 - 123000, 2520 + 123000, false}, "(-500; -500)"};
        // Both through (15; 0) and (15,5; 0): 7410 twips is within the drawn
        // line, 7533 beyond its end though inside the panel's 7545.
        QTest::newRow("near the right end of the drawn line")
            << Meet{{-0.5, 7.5}, {0.5, -7.5}, crossing, {15, 0, 7410, 2520, true}, "(15; 0)"};
        QTest::newRow("past the right end of the drawn line")
            << Meet{{-0.5, 7.75}, {0.5, -7.75}, crossing, {15.5, 0, 7533, 2520, false}, "(15,5; 0)"};
        // x + 9 = 2x + 7,5 at 1,5: y = 10,5 is 63 twips above the top edge;
        // -10,5 is 5103, above the bottom edge at 5145.
        QTest::newRow("above the top edge")
            << Meet{{2, 7.5}, {1, 9}, crossing, {1.5, 10.5, 4089, -63, false}, "(1,5; 10,5)"};
        QTest::newRow("below the range, still on the panel")
            << Meet{{-2, -7.5}, {-1, -9}, crossing, {1.5, -10.5, 4089, 5103, true}, "(1,5; -10,5)"};
        // 1,1 - 1 in doubles is a hair above 0,1, and 2,2 - 2,3 a hair
        // nearer 0 than -0,1: the pupil's decimals cross at whole points,
        // and their rounding to binary must not make them look rounded.
        QTest::newRow("decimal slopes, a whole x")
            << Meet{{1, 0.1}, {1.1, 0}, crossing, {1, 1.1, 3966, 2249.4, true}, "(1; 1,1)"};
        QTest::newRow("decimal slopes, a y of one decimal")
            << Meet{{2.3, 1.2}, {2.2, 1.3}, crossing, {1, 3.5, 3966, 1659, true}, "(1; 3,5)"};
        QTest::newRow("parallel") << Meet{{2, 1}, {2, -3}, Meeting::parallel, {}, ""};
        QTest::newRow("the same line") << Meet{{2, 1}, {2, 1}, Meeting::same, {}, ""};
        // 0,1 + 0,2 is 0,3 and 2^-54 in doubles, one bit above 0,3: the
        // lines cross where x = -1 / 2^-54 = -2^54, and y = (0,3 + 2^-54) x +
        // 1 = -5404319552844596 + 1, both beyond the panel.
        constexpr double x = -18014398509481984.0, y = -5404319552844595.0;
        QTest::newRow("slopes one bit apart") << Meet{{0.3, 0},
                                                      {0.1 + 0.2, 1},
                                                      crossing,
                                                      {x, y, 3720 + 246 * x, 2520 - 246 * y, false},
                                                      "(-1,8014398509482E+16; -5,4043195528446E+15)"};
        QTest::newRow("slopes one bit apart, through one b")
            << Meet{{0.3, 1}, {0.1 + 0.2, 1}, crossing, {0, 1, 3720, 2274, true}, "(0; 1)"};
        // x = -1 / -2E+300 = 5E-301, y = -0,5 + 1.
        QTest::newRow("huge slopes, a tiny x")
            << Meet{{1e300, 0}, {-1e300, 1}, crossing, {5e-301, 0.5, 3720, 2397, true}, "(5E-301; 0,5)"};
        // k - k' is -3,4E+308, beyond the largest double: x = 0,5 / 1,7E+308,
        // y = -0,5 + 1.
        QTest::newRow("slopes apart beyond the largest double")
            << Meet{{1.7e308, 0},
                    {-1.7e308, 1},
                    crossing,
                    {0.5 / 1.7e308, 0.5, 3720, 2397, true},
                    "(2,94117647058824E-309; 0,5)"};
        // b' - b and k - k' are both 2E+308, beyond the largest double; their
        // quotient is 1, and y = 1E+308 - 1E+308, in the range 1E+308.
        QTest::newRow("differences beyond the largest double")
            << Meet{{-1e308, 1e308}, {1e308, -1e308}, crossing, {1, 0, 3720, 2520, true}, "(1; 0)"};
    }
    void newestMeetsAnEarlierLine() {
        QFETCH(Meet, meet);
        const std::vector<KeptLine> lines{meet.earlier.line(), meet.newest.line()};
        const std::vector<plot::Crossing> found = plot::crossings(frameFor(lines), lines);
        QCOMPARE(found.size(), std::size_t(1));
        const plot::Crossing& crossing = found.front();
        QCOMPARE(crossing.earlier, 0);
        QCOMPARE(crossing.meeting, meet.meeting);
        QCOMPARE(QString::fromStdString(crossing.text), meet.text);
        if (meet.meeting != Meeting::crossing) return;
        const Where& where = meet.where;
        QCOMPARE(crossing.onPanel, where.onPanel);
        QCOMPARE(crossing.x, where.x);
        QCOMPARE(crossing.y, where.y);
        // Within a hundredth of a twip, or of its part in 1E+12 far off.
        const auto near = [](double actual, double expected) {
            return std::fabs(actual - expected) <= std::fmax(1e-2, 1e-12 * std::fabs(expected));
        };
        QVERIFY2(near(crossing.twipsX, where.twipsX), qPrintable(QString::number(crossing.twipsX, 'g', 17)));
        QVERIFY2(near(crossing.twipsY, where.twipsY), qPrintable(QString::number(crossing.twipsY, 'g', 17)));
    }

    // Lines that cross beyond the largest double: a coordinate there is no
    // number the panel can write, and the crossing is off the panel.
    // 1E-300x - 1E+308 reaches 1E+308 at x = 2E+608; x + 1E+308 and
    // (1 + 2^-52)x - 1E+308 meet near x = 9E+323, with y as large.
    void crossingBeyondTheLargestDouble_data() {
        QTest::addColumn<Slope>("earlier");
        QTest::addColumn<Slope>("newest");
        QTest::addColumn<QString>("text");
        QTest::newRow("x beyond, the newest level")
            << Slope{1e-300, -1e308} << Slope{0, 1e308} << "(> 1E+308; 1E+308)";
        QTest::newRow("the newest level, x beyond on the left")
            << Slope{1e-300, 1e308} << Slope{0, -1e308} << "(< -1E+308; -1E+308)";
        QTest::newRow("both beyond") << Slope{1 + DBL_EPSILON, -1e308} << Slope{1, 1e308}
                                     << "(> 1E+308; > 1E+308)";
        // Half the smallest slope is 0: the quotient keeps its sign.
        QTest::newRow("the smallest slope apart") << Slope{std::numeric_limits<double>::denorm_min(), 1e308}
                                                  << Slope{0, -1e308} << "(< -1E+308; -1E+308)";
    }
    void crossingBeyondTheLargestDouble() {
        QFETCH(Slope, earlier);
        QFETCH(Slope, newest);
        QFETCH(QString, text);
        const std::vector<KeptLine> lines{earlier.line(), newest.line()};
        const std::vector<plot::Crossing> found = plot::crossings(frameFor(lines), lines);
        QCOMPARE(found.size(), std::size_t(1));
        const plot::Crossing& crossing = found.front();
        QCOMPARE(crossing.meeting, Meeting::crossing);
        QVERIFY(!crossing.onPanel);
        QVERIFY(!std::isnan(crossing.x) && !std::isnan(crossing.y));
        QVERIFY(!std::isnan(crossing.twipsX) && !std::isnan(crossing.twipsY));
        QCOMPARE(QString::fromStdString(crossing.text), text);
    }

    // The newest against each earlier line, oldest first; one line meets
    // none. y = -x + 4 meets 2x + 1 and 3x both at (1; 3).
    void newestAgainstEachEarlier() {
        const std::vector<KeptLine> lines{lineOf(2, 1, "y = 2x + 1"), lineOf(-1, 4, "y = -x + 4"),
                                          lineOf(3, 0, "y = 3x"), lineOf(-1, 0, "y = -x"),
                                          lineOf(-1, 4, "y = -x + 4")};
        const std::vector<plot::Crossing> found = plot::crossings(frameFor(lines), lines);
        QCOMPARE(found.size(), std::size_t(4));
        const Meeting meetings[] = {Meeting::crossing, Meeting::same, Meeting::crossing, Meeting::parallel};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(found[std::size_t(i)].earlier, i);
            QCOMPARE(found[std::size_t(i)].meeting, meetings[i]);
        }
        QCOMPARE(QString::fromStdString(found[0].text), QString("(1; 3)"));
        QCOMPARE(QString::fromStdString(found[2].text), QString("(1; 3)"));

        const std::vector<KeptLine> alone{lineOf(2, 1, "y = 2x + 1")};
        QVERIFY(plot::crossings(frameFor(alone), alone).empty());
    }

    // Each row is its line's equation, and a line with the slope of one
    // before it names the first such line.
    void legendRows_data() {
        QTest::addColumn<std::vector<KeptLine>>("lines");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one line") << std::vector<KeptLine>{lineOf(2, 1, "y = 2x + 1")}
                                  << QStringList{"y = 2x + 1"};
        QTest::newRow("crossing lines")
            << std::vector<KeptLine>{lineOf(2, 1, "y = 2x + 1"), lineOf(-1, 4, "y = -x + 4")}
            << QStringList{"y = 2x + 1", "y = -x + 4"};
        QTest::newRow("parallel to an earlier one")
            << std::vector<KeptLine>{lineOf(2, 1, "y = 2x + 1"), lineOf(2, -3, "y = 2x - 3")}
            << QStringList{"y = 2x + 1", "y = 2x - 3 ∥ y = 2x + 1"};
        QTest::newRow("the same as an earlier one")
            << std::vector<KeptLine>{lineOf(2, 1, "y = 2x + 1"), lineOf(2, 1, "y = 2x + 1")}
            << QStringList{"y = 2x + 1", "y = 2x + 1 совпадает с y = 2x + 1"};
        // The third is the same as the second, but parallel to the first.
        QTest::newRow("the first earlier line of that slope")
            << std::vector<KeptLine>{lineOf(2, 1, "y = 2x + 1"), lineOf(-1, 4, "y = -x + 4"),
                                     lineOf(2, -3, "y = 2x - 3"), lineOf(2, -3, "y = 2x - 3")}
            << QStringList{"y = 2x + 1", "y = -x + 4", "y = 2x - 3 ∥ y = 2x + 1", "y = 2x - 3 ∥ y = 2x + 1"};
        QTest::newRow("slopes one bit apart are not parallel")
            << std::vector<KeptLine>{lineOf(0.3, 0, "y = 0,3x"), lineOf(0.1 + 0.2, 1, "y = 0,3x + 1")}
            << QStringList{"y = 0,3x", "y = 0,3x + 1"};
        QTest::newRow("the picture's equations, not the words")
            << thirds()
            << QStringList{"y = 0,333333333333333x + 1",
                           "y = 0,333333333333333x - 2 ∥ y = 0,333333333333333x + 1"};
    }
    void legendRows() {
        QFETCH(std::vector<KeptLine>, lines);
        QFETCH(QStringList, rows);
        QStringList written;
        for (const std::string& row : plot::legendRows(lines)) written << QString::fromStdString(row);
        QCOMPARE(written, rows);
    }

    // The words in full, with the crossings as the panel finds them in the
    // frame of the lines.
    void description_data() {
        QTest::addColumn<Description>("description");
        // -x + 4 meets 2x + 1 at (1; 3) and 2x - 3 at (7/3; 5/3).
        QTest::newRow("parallel lines and crossings") << Description{
            {lineOf(2, 1, "y = 2x + 1"), lineOf(2, -3, "y = 2x - 3"), lineOf(-1, 4, "y = -x + 4")},
            {},
            QString("На рисунке 3 прямые: y = 2x + 1, y = 2x - 3 и y = -x + 4. "
                    "Прямые y = 2x + 1 и y = 2x - 3 параллельны. "
                    "Прямые y = -x + 4 и y = 2x + 1 пересекаются в точке (1; 3). "
                    "Прямые y = -x + 4 и y = 2x - 3 пересекаются в точке (≈2,3333; ≈1,6667). ") +
                kNewestDescription};
        QTest::newRow("every pair of parallel lines, in the legend's order") << Description{
            {lineOf(2, 1, "y = 2x + 1"), lineOf(2, -3, "y = 2x - 3"), lineOf(2, 5, "y = 2x + 5")},
            {},
            QString("На рисунке 3 прямые: y = 2x + 1, y = 2x - 3 и y = 2x + 5. "
                    "Прямые y = 2x + 1 и y = 2x - 3 параллельны. "
                    "Прямые y = 2x + 1 и y = 2x + 5 параллельны. "
                    "Прямые y = 2x - 3 и y = 2x + 5 параллельны. ") +
                kNewestDescription};
        QTest::newRow("the same line twice")
            << Description{{lineOf(1, 0, "y = x"), lineOf(1, 0, "y = x"), lineOf(1, 2, "y = x + 2")},
                           {},
                           QString("На рисунке 3 прямые: y = x, y = x и y = x + 2. "
                                   "Прямые y = x и y = x совпадают. "
                                   "Прямые y = x и y = x + 2 параллельны. "
                                   "Прямые y = x и y = x + 2 параллельны. ") +
                               kNewestDescription};
        QTest::newRow("a crossing off the panel")
            << Description{{lineOf(1, 0, "y = x"), lineOf(1.01, 5, "y = 1,01x + 5")},
                           {},
                           QString("На рисунке 2 прямые: y = x и y = 1,01x + 5. "
                                   "Прямые y = 1,01x + 5 и y = x пересекаются в точке (-500; -500), "
                                   "за краем рисунка. ") +
                               kNewestDescription};
        // y = 0 meets each earlier line where it reaches 0: x - 1 at 1,
        // 2x - 4 at 2, -x + 3 at 3, 4x + 4 at -1, 0,5x + 2 at -4.
        QTest::newRow("six lines, the oldest dropped") << Description{
            {lineOf(1, -1, "y = x - 1"), lineOf(2, -4, "y = 2x - 4"), lineOf(-1, 3, "y = -x + 3"),
             lineOf(4, 4, "y = 4x + 4"), lineOf(0.5, 2, "y = 0,5x + 2"), lineOf(0, 0, "y = 0")},
            lineOf(3, 0, "y = 3x"),
            QString("На рисунке 6 прямых: y = x - 1, y = 2x - 4, y = -x + 3, y = 4x + 4, "
                    "y = 0,5x + 2 и y = 0. "
                    "Прямые y = 0 и y = x - 1 пересекаются в точке (1; 0). "
                    "Прямые y = 0 и y = 2x - 4 пересекаются в точке (2; 0). "
                    "Прямые y = 0 и y = -x + 3 пересекаются в точке (3; 0). "
                    "Прямые y = 0 и y = 4x + 4 пересекаются в точке (-1; 0). "
                    "Прямые y = 0 и y = 0,5x + 2 пересекаются в точке (-4; 0). "
                    "Прямая y = 3x убрана: на рисунке не больше 6 прямых. ") +
                kNewestDescription};
        QTest::newRow("the lines named in words")
            << Description{thirds(), KeptLine{0.1234567, 0, "y = 0,1234567x", "y = ≈0,123457x"},
                           QString("На рисунке 2 прямые: y = 1/3x + 1 и y = 1/3x - 2. "
                                   "Прямые y = 1/3x + 1 и y = 1/3x - 2 параллельны. "
                                   "Прямая y = ≈0,123457x убрана: на рисунке не больше 6 прямых. ") +
                               kNewestDescription};
    }
    void description() {
        QFETCH(Description, description);
        const std::vector<KeptLine>& lines = description.lines;
        const std::string text = plot::comparisonDescription(lines, plot::crossings(frameFor(lines), lines),
                                                             description.dropped, kNewestDescription);
        QCOMPARE(QString::fromStdString(text), description.text);
    }

    // «прямые» after 2 to 4, «прямых» after 5 and 6; the lines through the
    // origin y = x, y = 2x, ...
    void linesCounted_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("opening");
        QTest::newRow("2") << 2 << "На рисунке 2 прямые: y = x и y = 2x.";
        QTest::newRow("4") << 4 << "На рисунке 4 прямые: y = x, y = 2x, y = 3x и y = 4x.";
        QTest::newRow("5") << 5 << "На рисунке 5 прямых: y = x, y = 2x, y = 3x, y = 4x и y = 5x.";
        QTest::newRow("6") << 6 << "На рисунке 6 прямых: y = x, y = 2x, y = 3x, y = 4x, y = 5x и y = 6x.";
    }
    void linesCounted() {
        QFETCH(int, count);
        QFETCH(QString, opening);
        std::vector<KeptLine> lines;
        for (int k = 1; k <= count; ++k) {
            const std::string equation = k == 1 ? "y = x" : "y = " + std::to_string(k) + "x";
            lines.push_back(lineOf(k, 0, equation.c_str()));
        }
        const QString text = QString::fromStdString(
            plot::comparisonDescription(lines, plot::crossings(frameFor(lines), lines), std::nullopt, ""));
        QVERIFY2(text.startsWith(opening + " "), qPrintable(text));
    }

    // In the panel's inside of 7545 by 5145 twips, 60 from its edges.
    void legendBoxInEachCorner_data() {
        QTest::addColumn<Corner>("corner");
        QTest::addColumn<QList<double>>("edges");
        QTest::newRow("top left") << Corner::topLeft << QList<double>{60, 60, 1560, 660};
        QTest::newRow("top right") << Corner::topRight << QList<double>{5985, 60, 7485, 660};
        QTest::newRow("bottom left") << Corner::bottomLeft << QList<double>{60, 4485, 1560, 5085};
        QTest::newRow("bottom right") << Corner::bottomRight << QList<double>{5985, 4485, 7485, 5085};
    }
    void legendBoxInEachCorner() {
        QFETCH(Corner, corner);
        QFETCH(QList<double>, edges);
        QCOMPARE(edgesOf(plot::legendBox(corner, kLegendWidth, kLegendHeight, kLegendMargin)), edges);
    }

    // The boxes of legendBoxInEachCorner over lines in the range 10, drawn
    // from 240 to 7440 twips. y = x runs at 6240 - x twips: through the top
    // right box from x = 5985 to 6180 and the bottom left one from 1155 to
    // 1560, clear of the other two. y = -x runs at x - 1200: through the top
    // left and the bottom right box. y = 9 runs level at 306 twips, through
    // both top boxes, 1320 twips of the left one and 1455 of the right.
    void legendCorner_data() {
        QTest::addColumn<Legend>("legend");
        const KeptLine rising = lineOf(1, 0, "y = x");
        const KeptLine falling = lineOf(-1, 0, "y = -x");
        const KeptLine level = lineOf(0, 9, "y = 9");
        QTest::newRow("rising: top left before bottom right") << Legend{{rising}, {}, Corner::topLeft};
        QTest::newRow("falling: top right before bottom left") << Legend{{falling}, {}, Corner::topRight};
        QTest::newRow("level near the top: bottom left") << Legend{{level}, {}, Corner::bottomLeft};
        // Covered: top left 1320, top right 1455 + 195√2, bottom left 405√2.
        QTest::newRow("level and rising: bottom right") << Legend{{level, rising}, {}, Corner::bottomRight};
        QTest::newRow("a caption in the best corner") << Legend{{rising}, {kInTopLeft}, Corner::bottomRight};
        // The top left box ends at 1560; the gap is 45.
        QTest::newRow("a caption nearer than the gap")
            << Legend{{rising}, {{1580, 100, 1700, 200}}, Corner::bottomRight};
        QTest::newRow("a caption the gap away")
            << Legend{{rising}, {{1605, 100, 1700, 200}}, Corner::topLeft};
        QTest::newRow("the corner apart, though lines cross it")
            << Legend{{level, rising}, {kInTopLeft, kInBottomLeft, kInBottomRight}, Corner::topRight};
        QTest::newRow("every corner blocked: the least covered") << Legend{
            {level, rising}, {kInTopLeft, kInTopRight, kInBottomLeft, kInBottomRight}, Corner::bottomRight};
        // y = 7,5 runs level at 675 twips, 15 below the top boxes: their rows'
        // white would cut it, and the bottom ones are free. y = 7,3 at 724,2
        // keeps the gap.
        QTest::newRow("a line just under the top boxes: bottom left")
            << Legend{{lineOf(0, 7.5, "y = 7,5")}, {}, Corner::bottomLeft};
        QTest::newRow("a line the gap under the top boxes: top left")
            << Legend{{lineOf(0, 7.3, "y = 7,3")}, {}, Corner::topLeft};
        QTest::newRow("every corner blocked, a tie: the first")
            << Legend{{rising}, {kInTopLeft, kInTopRight, kInBottomLeft, kInBottomRight}, Corner::topLeft};
    }
    void legendCorner() {
        QFETCH(Legend, legend);
        const Corner corner = plot::legendCorner(frameFor(legend.lines), legend.lines, kLegendWidth,
                                                 kLegendHeight, kLegendMargin, legend.captions, kGap);
        QCOMPARE(corner, legend.corner);
    }

    // Each colour stands out on white by 3:1 at least, (L1 + 0,05) / (L2 +
    // 0,05) with white's luminance 1; no two colours or dashes are alike, and
    // each dash pattern is as a pen takes it, dashes and gaps in pairs.
    void earlierLineStyles() {
        const auto& styles = plot::earlierLineStyles();
        for (std::size_t i = 0; i < styles.size(); ++i) {
            const plot::LineStyle& style = styles[i];
            const double contrast = 1.05 / (luminance(style) + 0.05);
            QVERIFY2(contrast >= 3, qPrintable(QString("style %1: %2:1").arg(i).arg(contrast)));
            QVERIFY2(!style.dashes.empty() && style.dashes.size() % 2 == 0, qPrintable(QString::number(i)));
            for (const double length : style.dashes) QVERIFY2(length > 0, qPrintable(QString::number(i)));
            for (std::size_t j = 0; j < i; ++j) {
                const plot::LineStyle& other = styles[j];
                QVERIFY2(style.red != other.red || style.green != other.green || style.blue != other.blue,
                         qPrintable(QString("styles %1 and %2").arg(j).arg(i)));
                QVERIFY2(style.dashes != other.dashes, qPrintable(QString("styles %1 and %2").arg(j).arg(i)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestCompare)
#include "tst_compare.moc"
