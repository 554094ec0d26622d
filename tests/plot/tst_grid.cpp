// The squared paper under the graph: its lines, the numbers of the axes,
// which of them the caption rules keep, and what a cell is worth.
#include "plot/grid.h"

#include "numbers/conversions.h"
#include "plot/captions.h"
#include "plot/frame.h"
#include "plot/graph.h"
#include "tests/plot/caption_model.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using plot::Frame;

Frame frameFor(double b) {
    const std::optional<Frame> frame = Frame::forIntercept(b);
    if (!frame) qFatal("no frame for b = %g", b);
    return *frame;
}

// "x5", "y-5": a number's axis and caption, as the tables name them.
QString nameOf(const plot::AxisNumber& number) {
    return QString(number.axis == plot::Axis::x ? "x" : "y") + QString::fromStdString(number.caption);
}

QStringList namesOf(const std::vector<plot::AxisNumber>& numbers) {
    QStringList names;
    for (const plot::AxisNumber& number : numbers) names << nameOf(number);
    return names;
}

// Where the model's glyphs of each number stand.
std::vector<plot::InkBox> modelInks(const std::vector<plot::AxisNumber>& numbers) {
    std::vector<plot::InkBox> boxes;
    boxes.reserve(numbers.size());
    for (const plot::AxisNumber& number : numbers) boxes.push_back(caption_model::numberInk(number));
    return boxes;
}

// A panel of the window's size, its fixed captions where the fixtures below
// put them: the range labels at the top and the bottom left of the y axis,
// the names of the axes and the origin's 0 beside the axes.
constexpr double kGap = 45;
plot::CaptionInk panelInk() {
    return {.panelWidth = 7545,
            .panelHeight = 5145,
            .gap = kGap,
            .margin = 15,
            .rangeTop = {3285, 45, 3495, 210},
            .rangeBottom = {3300, 4965, 3615, 5130},
            .xName = {7335, 2205, 7440, 2370},
            .yName = {3975, 45, 4080, 210},
            .origin = {3855, 2325, 3960, 2490}};
}

std::vector<plot::GridLine> linesOf(bool upright) {
    plot::GridLines grid = plot::gridLines();
    return upright ? grid.upright : grid.across;
}

// What the lines of one direction must be.
struct Paper {
    bool upright = true;
    int count = 0;
    plot::GridLine first, last;
    int majors = 0;
};

// What the caption rules must decide for one set of numbers.
struct Crowd {
    std::vector<plot::InkBox> numbers;
    std::optional<plot::InkBox> intercept;  // the label of b, when shown
    std::optional<plot::InkBox> root;       // the x-intercept label, when shown
    std::optional<plot::InkBox> hidden;     // a label the graph hides, measured where it would stand
    std::vector<plot::LineEnds> lines;      // drawn across the panel
    std::vector<bool> kept;
};

}  // namespace

Q_DECLARE_METATYPE(Crowd)
Q_DECLARE_METATYPE(Paper)
Q_DECLARE_METATYPE(plot::GridLine)

// A line that differs shows its three parts; QCOMPARE finds this beside
// the type.
namespace plot {

char* toString(const GridLine& line) {
    return qstrdup(QByteArray("{" + QByteArray::number(line.twips) + ", " + QByteArray::number(line.cells) +
                              ", " + (line.major ? "major" : "minor") + "}")
                       .constData());
}

}  // namespace plot

class TestGrid : public QObject {
    Q_OBJECT

private slots:
    // The lines of either direction, counted and placed by hand: a cell is
    // 2460 / 10 = 246 twips; from the y axis at 3720, 15 cells reach 30 and
    // 7410 inside the panel's 7545, and from the x axis at 2520, 10 cells
    // reach 60 and 4980 inside its 5145.
    void paperAlongEachDirection_data() {
        QTest::addColumn<Paper>("paper");
        // Majors at -15, -10, -5, 0, 5, 10, 15 cells.
        QTest::newRow("upright, left to right") << Paper{
            .upright = true, .count = 31, .first = {30, -15, true}, .last = {7410, 15, true}, .majors = 7};
        // Majors at 10, 5, 0, -5, -10 cells.
        QTest::newRow("across, top to bottom") << Paper{
            .upright = false, .count = 21, .first = {60, 10, true}, .last = {4980, -10, true}, .majors = 5};
    }
    void paperAlongEachDirection() {
        QFETCH(Paper, paper);
        const std::vector<plot::GridLine> lines = linesOf(paper.upright);
        QCOMPARE(int(lines.size()), paper.count);
        QCOMPARE(lines.front(), paper.first);
        QCOMPARE(lines.back(), paper.last);
        int majors = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const plot::GridLine& line = lines[i];
            // One cell apart, counted towards the right and upwards.
            if (i > 0) {
                QCOMPARE(line.twips - lines[i - 1].twips, 246.0);
                QCOMPARE(line.cells - lines[i - 1].cells, paper.upright ? 1 : -1);
            }
            QCOMPARE(line.major, line.cells % 5 == 0);
            if (line.major) ++majors;
        }
        QCOMPARE(majors, paper.majors);
    }

    // Single lines, worked out by hand, the axes' own among them.
    void linesInTheirPlaces_data() {
        QTest::addColumn<bool>("upright");
        QTest::addColumn<plot::GridLine>("line");
        QTest::newRow("the y axis's own") << true << plot::GridLine{3720, 0, true};
        QTest::newRow("one cell right") << true << plot::GridLine{3966, 1, false};
        QTest::newRow("four cells left") << true << plot::GridLine{2736, -4, false};
        QTest::newRow("five cells left") << true << plot::GridLine{2490, -5, true};
        QTest::newRow("the x axis's own") << false << plot::GridLine{2520, 0, true};
        QTest::newRow("one cell up") << false << plot::GridLine{2274, 1, false};
        QTest::newRow("five cells down") << false << plot::GridLine{3750, -5, true};
        QTest::newRow("ten cells up, beside the top range label") << false << plot::GridLine{60, 10, true};
    }
    void linesInTheirPlaces() {
        QFETCH(bool, upright);
        QFETCH(plot::GridLine, line);
        const std::vector<plot::GridLine> lines = linesOf(upright);
        const auto found = std::find_if(lines.begin(), lines.end(),
                                        [&](const plot::GridLine& each) { return each.cells == line.cells; });
        QVERIFY(found != lines.end());
        QCOMPARE(*found, line);
    }

    // What a cell is worth and the numbers of the axes in each range: every
    // fifth cell, nearest the origin first, the x axis first, right and up
    // before left and down; none at ±10 cells of the y axis, where the range
    // labels stand. Each is written as the range labels are: half the range,
    // the range, one and a half times it.
    void numbersOfEachRange_data() {
        QTest::addColumn<double>("b");  // chooses the range
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QStringList>("multiples");
        QTest::newRow("R = 10") << 5.0 << "Клетка — 1." << QStringList{"5", "10", "15"};
        QTest::newRow("R = 100") << -50.0 << "Клетка — 10." << QStringList{"50", "100", "150"};
        QTest::newRow("R = 1000") << 999.0 << "Клетка — 100." << QStringList{"500", "1000", "1500"};
        QTest::newRow("R = 1000000") << 1e6 << "Клетка — 100000."
                                     << QStringList{"500000", "1000000", "1500000"};
        // The range labels turn to exponent form here, and the numbers with
        // them; the description keeps the general number format.
        QTest::newRow("R = 1E+7") << 2e6 << "Клетка — 1000000." << QStringList{"5E+6", "1E+7", "1,5E+7"};
        QTest::newRow("R = 1E+20") << 1e20 << "Клетка — 1E+19." << QStringList{"5E+19", "1E+20", "1,5E+20"};
        QTest::newRow("R = 1E+308") << -1e308 << "Клетка — 1E+307."
                                    << QStringList{"5E+307", "1E+308", "1,5E+308"};
    }
    void numbersOfEachRange() {
        QFETCH(double, b);
        QFETCH(QString, cell);
        QFETCH(QStringList, multiples);
        const Frame frame = frameFor(b);
        QCOMPARE(QString::fromStdString(plot::cellDescription(frame)), cell);
        const std::vector<plot::AxisNumber> found = plot::axisNumbers(frame);
        const QString& half = multiples[0];
        const QString& whole = multiples[1];
        const QString& oneAndAHalf = multiples[2];
        QCOMPARE(namesOf(found), (QStringList{"x" + half, "x-" + half, "y" + half, "y-" + half, "x" + whole,
                                              "x-" + whole, "x" + oneAndAHalf, "x-" + oneAndAHalf}));
        for (const plot::AxisNumber& number : found) {
            // Half the range, the range or one and a half times it, each a
            // product exact to the rounding of one multiplication.
            QCOMPARE(number.value, frame.range() * (number.cells / 10.0));
            QCOMPARE(std::abs(number.cells) % 5, 0);
            if (number.axis == plot::Axis::x) {
                QCOMPARE(number.tickX, 3720.0 + 246.0 * number.cells);
                QCOMPARE(number.tickY, 2520.0);
            } else {
                QCOMPARE(number.tickX, 3720.0);
                QCOMPARE(number.tickY, 2520.0 - 246.0 * number.cells);
            }
        }
    }

    // The caption rules on glyphs placed by hand on a panel 7545 × 5145
    // twips, 45 kept between captions and 15 from the edge.
    void keptAxisNumbers_data() {
        QTest::addColumn<Crowd>("crowd");
        const plot::InkBox clear{4845, 2805, 5055, 2970};
        const plot::InkBox labelOfB{3390, 1360, 3495, 1525};
        QTest::newRow("clear of everything") << Crowd{.numbers = {clear}, .kept = {true}};
        QTest::newRow("runs into the label of b")
            << Crowd{.numbers = {{3390, 1335, 3495, 1500}}, .intercept = labelOfB, .kept = {false}};
        QTest::newRow("runs into the x-intercept label") << Crowd{
            .numbers = {{2385, 2805, 2595, 2970}}, .root = {{2370, 2805, 2790, 2970}}, .kept = {false}};
        QTest::newRow("runs into the range label at the top")
            << Crowd{.numbers = {{3180, 150, 3390, 315}}, .kept = {false}};
        QTest::newRow("runs into the origin's 0")
            << Crowd{.numbers = {{3900, 2400, 4005, 2565}}, .kept = {false}};
        // Its top 44 twips below the label's bottom, one short of the gap.
        QTest::newRow("closer than the gap to the label of b")
            << Crowd{.numbers = {{3390, 1569, 3495, 1734}}, .intercept = labelOfB, .kept = {false}};
        QTest::newRow("the gap from the label of b")
            << Crowd{.numbers = {{3390, 1570, 3495, 1735}}, .intercept = labelOfB, .kept = {true}};
        QTest::newRow("where the hidden label of b would stand")
            << Crowd{.numbers = {{3390, 1335, 3495, 1500}}, .hidden = labelOfB, .kept = {true}};
        QTest::newRow("sticks out of the left edge")
            << Crowd{.numbers = {{-127.5, 2805, 187.5, 2970}}, .kept = {false}};
        QTest::newRow("within the margin of the right edge")
            << Crowd{.numbers = {{7320, 2805, 7531, 2970}}, .kept = {false}};
        QTest::newRow("at the margin of the right edge")
            << Crowd{.numbers = {{7320, 2805, 7530, 2970}}, .kept = {true}};
        QTest::newRow("into the bottom margin")
            << Crowd{.numbers = {{900, 4970, 1110, 5135}}, .kept = {false}};
        // Numbers keep the rules among themselves too: the first one wins.
        QTest::newRow("two numbers into each other")
            << Crowd{.numbers = {clear, {5000, 2805, 5210, 2970}}, .kept = {true, false}};
        QTest::newRow("one left out is in nobody's way")
            << Crowd{.numbers = {{2385, 2805, 2595, 2970}, {2600, 2805, 2810, 2970}},
                     .root = {{2000, 2805, 2420, 2970}},
                     .kept = {false, true}};
        // Lines drawn across the panel, whose white the number would cut.
        QTest::newRow("a line through it")
            << Crowd{.numbers = {clear}, .lines = {{240, 2900, 7440, 2900}}, .kept = {false}};
        QTest::newRow("a line the gap above it")
            << Crowd{.numbers = {clear}, .lines = {{240, 2760, 7440, 2760}}, .kept = {true}};
        QTest::newRow("a line a twip nearer")
            << Crowd{.numbers = {clear}, .lines = {{240, 2761, 7440, 2761}}, .kept = {false}};
        QTest::newRow("a steep line the gap right of it")
            << Crowd{.numbers = {clear}, .lines = {{5100, -1e30f, 5100, 1e30f}}, .kept = {true}};
        QTest::newRow("a steep line a twip nearer")
            << Crowd{.numbers = {clear}, .lines = {{5099, -1e30f, 5099, 1e30f}}, .kept = {false}};
        // y = x - 2300 in twips passes its top right corner, (5055; 2805), 35
        // twips off: within the gap.
        QTest::newRow("a slanting line past its corner")
            << Crowd{.numbers = {clear}, .lines = {{240, 240 - 2300, 7440, 7440 - 2300}}, .kept = {false}};
        QTest::newRow("of two lines, the second through it") << Crowd{
            .numbers = {clear}, .lines = {{240, 500, 7440, 500}, {240, 2900, 7440, 2900}}, .kept = {false}};
        QTest::newRow("one left out for a line is in nobody's way")
            << Crowd{.numbers = {clear, {5000, 2805, 5210, 2970}},
                     .lines = {{5060, -1e30f, 5060, 1e30f}},
                     .kept = {false, false}};
        QTest::newRow("and a line beside the panel keeps none out")
            << Crowd{.numbers = {clear}, .lines = {{240, -500, 7440, -500}}, .kept = {true}};
    }
    void keptAxisNumbers() {
        QFETCH(Crowd, crowd);
        plot::CaptionInk ink = panelInk();
        plot::Graph placed;
        placed.interceptLabelVisible = crowd.intercept.has_value();
        placed.rootLabelVisible = crowd.root.has_value();
        if (crowd.intercept) ink.intercept = *crowd.intercept;
        if (crowd.root) ink.root = *crowd.root;
        if (crowd.hidden) ink.intercept = *crowd.hidden;
        QCOMPARE(plot::keptAxisNumbers(crowd.numbers, placed, ink, crowd.lines), crowd.kept);
    }

    // Whole graphs with the model's glyphs: each number of the x axis 7 px
    // a character, centred under its tick with its glyphs from 2805 to 2970,
    // as the x-intercept label's; each of the y axis right-aligned at 3495,
    // its glyphs from 45 to 210 twips below its tick, as the label of b's.
    void numbersOfAGraph_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QStringList>("kept");
        // x-15 at 30 reaches from -127.5 to 187.5, out of the panel; x15 at
        // 7410 reaches 7515, inside the margin at 7530.
        QTest::newRow("the x axis itself")
            << "0"
            << "0" << QStringList{"x5", "x-5", "y5", "y-5", "x10", "x-10", "x15"};
        // The x-intercept label "-5,0" from 2370 to 2790 covers x-5 (2385 to
        // 2595); the label of b "5" stands where y5 would.
        QTest::newRow("k=1 b=5") << "1"
                                 << "5" << QStringList{"x5", "y-5", "x10", "x-10", "x15"};
        // "5,0" from 4830 to 5145 covers x5 (4897.5 to 5002.5); "-5" covers y-5.
        QTest::newRow("k=1 b=-5") << "1"
                                  << "-5" << QStringList{"x-5", "y5", "x10", "x-10", "x15"};
        // The label of b from 1359.6 to 1524.6 overlaps y5 from 1335 to 1500.
        QTest::newRow("k=0 b=4,9") << "0"
                                   << "4,9" << QStringList{"x5", "x-5", "y-5", "x10", "x-10", "x15"};
        // b = R: its label is hidden behind the range label. "-1E+20" of the
        // x-intercept from 1140 to 1770 covers x-10 (945 to 1575); x15
        // "1,5E+20" reaches 7777.5, out of the panel.
        QTest::newRow("k=1 b=1e20") << "1"
                                    << "1e20"
                                    << QStringList{"x5E+19", "x-5E+19", "y5E+19", "y-5E+19", "x1E+20"};
    }
    // Whole graphs with the model's glyphs, as numbersOfAGraph, and every
    // line drawn: a level one at 2520 - 246 b twips, a number of the x axis
    // from 2805 to 2970 and one of the y axis from 3390 to 3495.
    void numbersClearOfTheLines_data() {
        QTest::addColumn<QStringList>("lines");  // "k b", the newest last
        QTest::addColumn<QStringList>("kept");
        // y = -1,5 at 2889, through every number of the x axis.
        QTest::newRow("a level line through the x axis's numbers")
            << QStringList{"0 -1,5"} << QStringList{"y5", "y-5"};
        // y = -1 at 2766, 39 above them, less than the gap.
        QTest::newRow("a level line just above them") << QStringList{"0 -1"} << QStringList{"y5", "y-5"};
        // y = -0,9 at 2741,4, 63,6 above them; its label from 3075 to 3495
        // stands clear of x-5, from 2385 to 2595.
        QTest::newRow("a level line clear of them")
            << QStringList{"0 -0,9"} << QStringList{"x5", "x-5", "y5", "y-5", "x10", "x-10", "x15"};
        // y = 5x + 10 runs from (3465; 1335) to (3432; 1500), through y5;
        // its label of b is hidden behind the range label 10.
        QTest::newRow("a steep line through the 5 of the y axis")
            << QStringList{"5 10"} << QStringList{"x5", "x-5", "y-5", "x10", "x-10", "x15"};
        // Compared, each line keeps its numbers out.
        QTest::newRow("lines compared") << QStringList{"0 -1,5", "5 10"} << QStringList{"y-5"};
    }
    void numbersClearOfTheLines() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, kept);
        std::vector<std::pair<std::string, std::string>> texts;
        double largest = 0;
        for (const QString& line : lines) {
            texts.emplace_back(line.section(' ', 0, 0).toStdString(), line.section(' ', 1, 1).toStdString());
            largest = std::max(largest, std::fabs(numbers::textToNumber(texts.back().second).value));
        }
        std::optional<plot::Graph> placed =
            plot::computeGraph(texts.back().first, texts.back().second, largest).graph;
        QVERIFY(placed);
        plot::placeCaptions(*placed, caption_model::measure(*placed));
        const Frame frame = frameFor(largest);
        std::vector<plot::LineEnds> drawn;
        drawn.reserve(texts.size());
        for (const auto& [k, b] : texts)
            drawn.push_back(
                plot::drawnLine(frame, numbers::textToNumber(k).value, numbers::textToNumber(b).value));

        const std::vector<plot::AxisNumber> numbers = plot::axisNumbers(frame);
        const std::vector<plot::InkBox> boxes = modelInks(numbers);
        const plot::CaptionInk ink = caption_model::measure(*placed);
        const std::vector<bool> keep = plot::keptAxisNumbers(boxes, *placed, ink, drawn);
        QCOMPARE(keep.size(), numbers.size());
        QStringList names;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (!keep[i]) continue;
            names << nameOf(numbers[i]);
            for (const plot::LineEnds& line : drawn)
                QVERIFY2(caption_model::clearOf(boxes[i], line, ink.gap), qPrintable(nameOf(numbers[i])));
        }
        QCOMPARE(names, kept);
    }

    void numbersOfAGraph() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(QStringList, kept);
        const std::optional<plot::Graph> placed =
            caption_model::placedGraph(k.toStdString(), b.toStdString());
        QVERIFY(placed);
        const std::vector<plot::AxisNumber> numbers = plot::axisNumbers(frameFor(placed->b));
        const std::vector<plot::InkBox> boxes = modelInks(numbers);
        const std::vector<bool> keep =
            plot::keptAxisNumbers(boxes, *placed, caption_model::measure(*placed), {});
        QCOMPARE(keep.size(), numbers.size());
        QStringList names;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (keep[i]) names << nameOf(numbers[i]);
        QCOMPARE(names, kept);
    }
};

QTEST_APPLESS_MAIN(TestGrid)
#include "tst_grid.moc"
