// A long run of presses of "ЖМИ!" with random texts: a message box comes for
// exactly the texts too large to handle and for no other, the panel always
// shows the texts of the last press that could be drawn, and memory stays flat.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "plot/graph.h"
#include "tests/form_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define LINEPLOT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINEPLOT_ASAN 1
#endif
#endif

namespace {

// Qt's pixmap cache keeps what Qt has drawn up to its limit, 10 MiB by
// default, and drops the oldest beyond it. On Qt 6.8 every message box adds a
// scaled copy of its icon there, as the style makes a new icon for each box,
// so the cache grows with the boxes until it is full; on Qt 6.4 it does not.
// Filled to its limit first, as a program's that has run a while, it stays
// full, and the growth of the soak is that of the program alone. Each filler
// has pixels of its own, as large as a box's icon, whose place in memory an
// icon takes when the cache drops the filler.
void fillPixmapCache() {
    const int side = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    const int kibPerFiller = std::max(1, side * side * 4 / 1024);
    for (int i = 0; i <= QPixmapCache::cacheLimit() / kibPerFiller; ++i) {
        QPixmap filler(side, side);
        filler.fill(QColor::fromRgb(static_cast<QRgb>(i)));
        QPixmapCache::insert(QStringLiteral("soak filler %1").arg(i), filler);
    }
}

struct Entry {
    std::string text;
    bool tooLarge = false;
};

// Texts a pupil might type, each known by how it is made to be either
// drawable or too large. The raw generator is used without the standard
// distributions, whose results differ between libraries, so that a seed
// always gives the same run.
class RandomTexts {
public:
    // One press's pair of texts for k and b; tooLarge on either side when asked.
    std::pair<Entry, Entry> pair(bool tooLarge) {
        if (!tooLarge) return {drawable(), drawable()};
        switch (below(3)) {
            case 0: return {overflowing(), drawable()};
            case 1: return {drawable(), overflowingB()};
            default: return {overflowing(), overflowingB()};
        }
    }

    std::uint64_t below(std::uint64_t n) { return random_() % n; }

private:
    std::string digits(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += char('0' + below(10));
        return text;
    }

    std::string sign() {
        static const std::array<const char*, 6> signs{"", "", "", "-", "+", "\u2212"};
        return signs[below(signs.size())];
    }

    std::string separator() { return below(2) ? "," : "."; }

    // Blanks before and letters after the number change nothing of its value.
    std::string decorate(std::string number) {
        static const std::array<const char*, 8> after{"", "", "", "", " ", "abc", ",", "e"};
        if (below(8) == 0) number.insert(0, below(2) ? " " : "\t ");
        return number + after[below(after.size())];
    }

    Entry drawable() {
        std::string text;
        switch (below(8)) {
            case 0:
            case 1: text = sign() + std::to_string(below(21)); break;
            case 2: text = sign() + std::to_string(below(100)) + "," + digits(1 + int(below(4))); break;
            case 3: text = sign() + std::to_string(below(100)) + "." + digits(1 + int(below(4))); break;
            case 4:
                text = sign() + std::to_string(1 + below(9)) +
                       (below(2) ? separator() + digits(1 + int(below(3))) : "") + (below(2) ? "e" : "E") +
                       (below(3) == 0 ? "-"
                        : below(2)    ? "+"
                                      : "") +
                       std::to_string(below(40));
                break;
            // Up to 9,999e307, which stays within the largest range, 1e308.
            case 5:
                text = sign() + std::to_string(1 + below(9)) + separator() + digits(3) + "e" +
                       std::to_string(16 + below(292));
                break;
            case 6:
                text = sign() + std::to_string(1 + below(9)) + separator() + digits(3) + "e-" +
                       std::to_string(5 + below(330));
                break;
            default: {
                static const std::array<const char*, 12> garbage{
                    "", " ", "abc", "--5", "+-3", "- 5", "inf", "nan", "0x1p4", ".", "\u2212", "e5"};
                text = garbage[below(garbage.size())];
            }
        }
        return {decorate(text), false};
    }

    // Beyond the range of a double, for either text.
    Entry overflowing() {
        static const std::array<std::string, 6> texts{"1e400",   "-1e309",      std::string(400, '9'),
                                                      "1,8e308", "\u22122e308", "1e99999999999"};
        return {decorate(texts[below(texts.size())]), true};
    }

    // For b, also a double too large for its range to be one.
    Entry overflowingB() {
        if (below(3) == 0) return {decorate(below(2) ? "1,5e308" : "-1.1e308"), true};
        return overflowing();
    }

    std::mt19937_64 random_{20240607};
};

// The offscreen platform warns on every message box that it cannot pass on
// size hints, which says nothing of the program; a thousand boxes would bury
// every other message under it.
QtMessageHandler forwardedMessages = nullptr;

void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    forwardedMessages(type, context, message);
}

// The resident set of this process, in kibibytes.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT

private slots:
    void manyPressesWithRandomTexts();
};

void TestSoak::manyPressesWithRandomTexts() {
    constexpr int kPresses = 100000;
    constexpr int kWarmUp = 1000;
    constexpr int kTooLargeOneIn = 100;
    constexpr int kMouseClickEvery = 1000;

    forwardedMessages = qInstallMessageHandler(dropSizeHintWarnings);
    const auto restoreMessages = qScopeGuard([] { qInstallMessageHandler(forwardedMessages); });

    ShownForm1 shown;
    shown.click("Command1");
    auto* textK = shown.widget<QLineEdit>("Text1");
    auto* textB = shown.widget<QLineEdit>("Text2");
    QWidget* button = shown.widget("Command2");
    form1::Form1& controls = shown.controls;

    // The box is modal: the press returns only once the box is closed, so the
    // box is looked for from inside its own event loop.
    bool boxExpected = false;
    int boxesThisPress = 0;
    int boxes = 0;
    int unexpectedBoxes = 0;
    QString wrongBox;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        ++boxesThisPress;
        ++boxes;
        if (!boxExpected) ++unexpectedBoxes;
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || box->text() != QString::fromUtf8(plot::kNumberTooLargeMessage.data(),
                                                     qsizetype(plot::kNumberTooLargeMessage.size())))
            wrongBox =
                modal->metaObject()->className() + QStringLiteral(": ") + (box ? box->text() : QString());
        if (box && !box->buttons().isEmpty())
            box->buttons().constFirst()->click();
        else
            modal->close();
    });
    watcher.start(0);

    fillPixmapCache();
    RandomTexts random;
    int expectedBoxes = 0;
    int mouseClicksOnTooLarge = 0;
    long residentAfterWarmUp = 0;
    for (int press = 1; press <= kPresses; ++press) {
        // Some presses through the mouse too, the too-large texts among them.
        const bool byMouse = press % kMouseClickEvery == 0;
        const bool tooLarge = random.below(kTooLargeOneIn) == 0 || press % (10 * kMouseClickEvery) == 0;
        const auto [k, b] = random.pair(tooLarge);
        textK->setText(QString::fromStdString(k.text));
        textB->setText(QString::fromStdString(b.text));
        const QByteArray where = QByteArray::number(press) + ": k " + QByteArray::fromStdString(k.text) +
                                 ", b " + QByteArray::fromStdString(b.text);

        const std::array<float, 4> lineBefore{controls.Line3.x1(), controls.Line3.y1(), controls.Line3.x2(),
                                              controls.Line3.y2()};
        const std::string rangeBefore = controls.Label1(3).caption();

        boxExpected = tooLarge;
        boxesThisPress = 0;
        if (byMouse)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            controls.Command2.press();
        QVERIFY2(boxesThisPress == (tooLarge ? 1 : 0),
                 (where + ": " + QByteArray::number(boxesThisPress) + " message boxes").constData());
        QVERIFY2(wrongBox.isEmpty(), (where + ": " + wrongBox.toUtf8()).constData());

        if (tooLarge) {
            ++expectedBoxes;
            if (byMouse) ++mouseClicksOnTooLarge;
            // The box leaves the screen as it was.
            const std::array<float, 4> lineAfter{controls.Line3.x1(), controls.Line3.y1(),
                                                 controls.Line3.x2(), controls.Line3.y2()};
            QVERIFY2(lineAfter == lineBefore, where.constData());
            QVERIFY2(controls.Label1(3).caption() == rangeBefore, where.constData());
        } else if (press % 1000 == 1) {
            // Nothing of an earlier press is left over on the panel.
            const std::optional<plot::Graph> graph = plot::computeGraph(k.text, b.text).graph;
            QVERIFY2(graph.has_value(), where.constData());
            const std::array<float, 4> line{controls.Line3.x1(), controls.Line3.y1(), controls.Line3.x2(),
                                            controls.Line3.y2()};
            QVERIFY2((line == std::array<float, 4>{graph->x1, graph->y1, graph->x2, graph->y2}),
                     where.constData());
            QVERIFY2(controls.Label1(3).caption() == graph->rangeTopCaption, where.constData());
        }

        // The panel is painted now and then, as a window would be between
        // presses.
        if (press % 100 == 0) QCoreApplication::processEvents();
        if (press == kWarmUp) residentAfterWarmUp = residentKiB();
    }
    watcher.stop();
    QCoreApplication::processEvents();
    const long residentAtEnd = residentKiB();

    QCOMPARE(unexpectedBoxes, 0);
    QCOMPARE(boxes, expectedBoxes);
    // Both outcomes, and the mouse on a too-large text, must have happened for
    // the run to mean anything.
    QVERIFY(expectedBoxes > kPresses / kTooLargeOneIn / 2);
    QVERIFY(mouseClicksOnTooLarge > 0);
    QVERIFY(controls.Picture1.visible());

    // RSS moves by a few hundred KiB with the allocator's caches and the
    // fonts' glyph caches even when nothing leaks, so the first thousand
    // presses fill those before the measurement starts, and the bound is 4 MiB
    // rather than 1; a leak of 48 bytes a press still breaks it. Under
    // AddressSanitizer freed memory is held back on purpose, so RSS says
    // nothing there; its leak checker covers that build instead.
    qInfo("RSS after %d presses: %ld KiB, after %d: %ld KiB", kWarmUp, residentAfterWarmUp, kPresses,
          residentAtEnd);
#ifdef LINEPLOT_ASAN
    qInfo("RSS growth not checked under AddressSanitizer");
#else
    QVERIFY(residentAfterWarmUp > 0 && residentAtEnd > 0);
    QVERIFY2(
        residentAtEnd - residentAfterWarmUp < 4L * 1024,
        QByteArray("RSS grew by " +
                   QByteArray::number(static_cast<qlonglong>(residentAtEnd - residentAfterWarmUp)) + " KiB")
            .constData());
#endif
}

LINEPLOT_TEST_MAIN(TestSoak)
#include "tst_soak.moc"
