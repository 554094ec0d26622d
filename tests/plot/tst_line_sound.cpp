// The graph as sound: the pitch and the side along a sweep, the ticks at the
// axes, the timbre below the x axis, lines played one after another, the tone
// of one point, and lines that would overflow or miss the panel. The sound is
// measured as a recording of it would be, never read back from the code's
// own plan.
//
// Every expected number is worked out from the panel's plane: a sweep of 3 s
// crosses the 7200 twips from x = 240 to 7440 twips, 2400 twips a second; the
// y axis stands at 3720 twips, the x axis at 2520, and the range R is 2460
// twips. So at t seconds the sweep is at x = (2400t - 3480) / 2460 * R, the y
// axis is passed at t = 1,45 s, and a height y sounds at
// 220 * 2^(3 (y + R) / 2R) Hz. The panel's inside reaches from
// 2520 / 246 = 10,2439 above the origin to 2625 / 246 = 10,6707 below it in a
// range of 10.
#include "plot/line_sound.h"

#include "plot/compare.h"
#include "plot/frame.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using plot::Frame;
using plot::KeptLine;
using plot::Pcm;

constexpr double kRate = Pcm::kSampleRate;
constexpr double kPi = 3.14159265358979323846;

Frame frameOf(double range) {
    const std::optional<Frame> frame = Frame::forIntercept(range);
    if (!frame) qFatal("no frame for this range");
    return *frame;
}

KeptLine lineOf(double k, double b) {
    return {k, b, "y", "y"};
}

Pcm soundOf(double k, double b, double range = 10) {
    return plot::lineSound(frameOf(range), {lineOf(k, b)});
}

struct Channels {
    std::vector<double> left, right;
};

Channels channelsOf(const Pcm& pcm) {
    Channels channels;
    for (std::size_t i = 0; i + 1 < pcm.samples.size(); i += 2) {
        channels.left.push_back(pcm.samples[i] / 32767.0);
        channels.right.push_back(pcm.samples[i + 1] / 32767.0);
    }
    return channels;
}

std::vector<double> monoOf(const Pcm& pcm) {
    const Channels channels = channelsOf(pcm);
    std::vector<double> mono(channels.left.size());
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = channels.left[i] + channels.right[i];
    return mono;
}

std::size_t frameAt(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// A box of seven samples has its first null at 6300 Hz: it all but silences
// the ticks, which would add zero crossings of their own, and keeps every
// tone.
std::vector<double> withoutTicks(const std::vector<double>& signal) {
    std::vector<double> smooth(signal.size());
    for (std::size_t i = 3; i + 3 < signal.size(); ++i) {
        double sum = 0;
        for (std::size_t j = i - 3; j <= i + 3; ++j) sum += signal[j];
        smooth[i] = sum / 7;
    }
    return smooth;
}

// The pitch in a window centred on a moment, from its rising zero crossings,
// each placed between its two samples; 0 where there are too few.
double pitchAround(const std::vector<double>& signal, double seconds, double window = 0.02) {
    const std::size_t first = frameAt(seconds - window / 2), last = frameAt(seconds + window / 2);
    std::vector<double> crossings;
    for (std::size_t i = std::max<std::size_t>(first, 1); i <= last && i < signal.size(); ++i) {
        if (signal[i - 1] < 0 && signal[i] >= 0)
            crossings.push_back(static_cast<double>(i) - 1 + signal[i - 1] / (signal[i - 1] - signal[i]));
    }
    if (crossings.size() < 2) return 0;
    return static_cast<double>(crossings.size() - 1) * kRate / (crossings.back() - crossings.front());
}

double rms(const std::vector<double>& signal, double from, double to) {
    double sum = 0;
    const std::size_t first = frameAt(from), last = frameAt(to);
    for (std::size_t i = first; i < last; ++i) sum += signal[i] * signal[i];
    return std::sqrt(sum / static_cast<double>(last - first));
}

// The amplitude of one frequency in a window, under a Hann window so that a
// strong tone does not leak into another's bin.
double amplitudeAt(const std::vector<double>& signal, double from, double to, double hertz) {
    const std::size_t first = frameAt(from), last = frameAt(to);
    const double count = static_cast<double>(last - first);
    double re = 0, im = 0;
    for (std::size_t i = first; i < last; ++i) {
        const double n = static_cast<double>(i - first);
        const double hann = 0.5 - 0.5 * std::cos(2 * kPi * n / count);
        const double angle = 2 * kPi * hertz * static_cast<double>(i) / kRate;
        re += signal[i] * hann * std::cos(angle);
        im += signal[i] * hann * std::sin(angle);
    }
    return 4 * std::hypot(re, im) / count;
}

// A tick heard in the sound: where its burst starts, and how many ticks
// sound there at once.
struct HeardTick {
    double seconds = 0;
    int count = 0;
};

// The ticks of a sound, from its samples alone. A burst far above every tone
// starts where the second difference of the samples grows to several times
// what the highest tone gives it: a tick of 6 kHz at an eighth of full scale
// gains 0,69 through it, to 0,086, a tone of 1,8 kHz at a quarter 0,07, to
// 0,016, whichever side each comes from, left and right taken together. A
// burst is new after 10 ms without; as loud again as the softest, it is two
// ticks at once.
std::vector<HeardTick> ticksHeard(const Pcm& pcm) {
    constexpr double kThreshold = 0.04;
    const Channels channels = channelsOf(pcm);
    const std::vector<double>& left = channels.left;
    const std::vector<double>& right = channels.right;
    const auto quiet = static_cast<std::size_t>(0.01 * kRate);
    struct Burst {
        std::size_t first = 0, last = 0;
        double peak = 0;
    };
    std::vector<Burst> bursts;
    for (std::size_t i = 1; i + 1 < left.size(); ++i) {
        const double change =
            std::hypot(left[i + 1] - 2 * left[i] + left[i - 1], right[i + 1] - 2 * right[i] + right[i - 1]);
        if (change <= kThreshold) continue;
        if (bursts.empty() || i - bursts.back().last > quiet) bursts.push_back({i, i, 0});
        bursts.back().last = i;
        bursts.back().peak = std::max(bursts.back().peak, change);
    }
    double softest = 1;
    for (const Burst& burst : bursts) softest = std::min(softest, burst.peak);
    std::vector<HeardTick> ticks;
    ticks.reserve(bursts.size());
    for (const Burst& burst : bursts)
        ticks.push_back({static_cast<double>(burst.first) / kRate, int(std::lround(burst.peak / softest))});
    return ticks;
}

std::int16_t loudestSample(const Pcm& pcm) {
    int loudest = 0;
    for (const std::int16_t sample : pcm.samples) loudest = std::max(loudest, std::abs(int(sample)));
    return static_cast<std::int16_t>(loudest);
}

// The lines played, newest first, in the range of the frame, and the moments
// each crosses the axes, counted from the start of the whole sound.
struct Played {
    std::vector<KeptLine> lines;
    double range = 10;
    std::vector<double> yAxis, xAxis;
};

// kPeakLevel of full scale, rounded.
constexpr int kPeakSample = 16384;

}  // namespace

Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(Played)

class TestLineSound : public QObject {
    Q_OBJECT

private slots:
    void pitchFollowsTheHeight_data();
    void pitchFollowsTheHeight();
    void pitchRisesWithARisingLine_data();
    void pitchRisesWithARisingLine();
    void panFollowsX_data();
    void panFollowsX();
    void ticksFallWhereTheLineCrossesTheAxes_data();
    void ticksFallWhereTheLineCrossesTheAxes();
    void belowTheXAxisTheToneHasOddHarmonics_data();
    void belowTheXAxisTheToneHasOddHarmonics();
    void linesArePlayedNewestFirstWithAPause();
    void pointToneHasThePointsPitchAndSide_data();
    void pointToneHasThePointsPitchAndSide();
    void helpersHoldTheirEnds();
    void edgeLinesStayFiniteAndWithinThePeak_data();
    void edgeLinesStayFiniteAndWithinThePeak();
};

void TestLineSound::pitchFollowsTheHeight_data() {
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("hertz");
    // y = x: at 0,5 s x = y = -9,268, 220 * 2^(3 * 0,7317 / 2) = 237,4 Hz.
    QTest::newRow("y = x, near the bottom") << 1.0 << 0.0 << 0.5 << 237.39;
    QTest::newRow("y = x, below the origin") << 1.0 << 0.0 << 1.0 << 394.21;
    QTest::newRow("y = x, above the origin") << 1.0 << 0.0 << 2.0 << 1087.08;
    QTest::newRow("y = x, near the top") << 1.0 << 0.0 << 2.4 << 1631.07;
    // y = -2x + 3: at 1,2 s x = -2,439 and y = 7,878.
    QTest::newRow("y = -2x + 3, high") << -2.0 << 3.0 << 1.2 << 1411.55;
    QTest::newRow("y = -2x + 3, between the axes' ticks") << -2.0 << 3.0 << 1.53 << 722.68;
    QTest::newRow("y = -2x + 3, below the x axis") << -2.0 << 3.0 << 1.9 << 341.16;
    QTest::newRow("y = -2x + 3, low") << -2.0 << 3.0 << 2.05 << 251.65;
    // y = 5: 220 * 2^(3 * 15 / 20) at every moment.
    QTest::newRow("y = 5, left") << 0.0 << 5.0 << 0.2 << 1046.50;
    QTest::newRow("y = 5, middle") << 0.0 << 5.0 << 1.0 << 1046.50;
    QTest::newRow("y = 5, right") << 0.0 << 5.0 << 2.8 << 1046.50;
    // y = 20x is visible from x = -10,6707 / 20 to 10,2439 / 20, 257 twips,
    // so it takes the time of three cells, 738 twips or 0,3075 s, around its
    // middle at x = -0,0107, 1,4489 s: from 1,2952 s to 1,6027 s, its height
    // going evenly from -10,6707 to 10,2439. At 1,35 s that is 0,1784 of the
    // way, y = -6,9405.
    QTest::newRow("y = 20x, early") << 20.0 << 0.0 << 1.35 << 302.39;
    QTest::newRow("y = 20x, before the axes") << 20.0 << 0.0 << 1.40 << 430.66;
    QTest::newRow("y = 20x, after the axes") << 20.0 << 0.0 << 1.55 << 1243.97;
    QTest::newRow("y = 20x, late") << 20.0 << 0.0 << 1.58 << 1537.96;
}

void TestLineSound::pitchFollowsTheHeight() {
    QFETCH(double, k);
    QFETCH(double, b);
    QFETCH(double, seconds);
    QFETCH(double, hertz);
    const double heard = pitchAround(withoutTicks(monoOf(soundOf(k, b))), seconds);
    QVERIFY2(std::fabs(heard / hertz - 1) < 0.03, qPrintable(QString("%1 Hz heard").arg(heard)));
}

void TestLineSound::pitchRisesWithARisingLine_data() {
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("rising");
    // Where each sounds, from where it enters the panel to where it leaves.
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    // y = x enters at the bottom, x = -10,6707, 0,356 s, and leaves at the
    // top, x = 10,2439, 2,5 s.
    QTest::newRow("y = x") << 1.0 << 0.0 << true << 0.356 << 2.5;
    // y = -2x + 3 from x = -3,622 to 6,835.
    QTest::newRow("y = -2x + 3") << -2.0 << 3.0 << false << 1.079 << 2.151;
    // y = 0,5x - 4 from the bottom, x = -13,34, to the panel's right end.
    QTest::newRow("y = 0,5x - 4") << 0.5 << -4.0 << true << 0.0825 << 3.0;
    // Mirrored, y = -20x sounds from 1,2973 s to 1,6048 s.
    QTest::newRow("y = -20x") << -20.0 << 0.0 << false << 1.2973 << 1.6048;
}

void TestLineSound::pitchRisesWithARisingLine() {
    QFETCH(double, k);
    QFETCH(double, b);
    QFETCH(bool, rising);
    QFETCH(double, from);
    QFETCH(double, to);
    const std::vector<double> signal = withoutTicks(monoOf(soundOf(k, b)));
    constexpr int kSteps = 8;
    std::vector<double> track;
    for (int i = 0; i <= kSteps; ++i) {
        const double seconds = from + 0.02 + (to - from - 0.04) * i / kSteps;
        track.push_back(pitchAround(signal, seconds));
    }
    for (std::size_t i = 1; i < track.size(); ++i) {
        const double ratio = track[i] / track[i - 1];
        QVERIFY2(rising ? ratio > 1.005 : ratio < 0.995,
                 qPrintable(QString("%1 Hz after %2 Hz").arg(track[i]).arg(track[i - 1])));
    }
}

void TestLineSound::panFollowsX_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("angle");
    // y = 5 across the panel: at t the angle is pi/2 * 2400t / 7200, and
    // tan of it is the right's loudness over the left's.
    QTest::newRow("start") << 0.05 << 0.02618;
    QTest::newRow("middle") << 1.5 << kPi / 4;
    QTest::newRow("end") << 2.95 << 1.54462;
}

void TestLineSound::panFollowsX() {
    QFETCH(double, seconds);
    QFETCH(double, angle);
    const Channels channels = channelsOf(soundOf(0, 5));
    const double left = rms(channels.left, seconds - 0.01, seconds + 0.01);
    const double right = rms(channels.right, seconds - 0.01, seconds + 0.01);
    QVERIFY2(std::fabs(std::atan2(right, left) - angle) < 0.01,
             qPrintable(QString("left %1, right %2").arg(left).arg(right)));
    // Equal power: the two together are as loud at every side.
    QVERIFY(std::fabs(std::hypot(left, right) - 0.25 / std::sqrt(2.0)) < 0.005);
}

void TestLineSound::ticksFallWhereTheLineCrossesTheAxes_data() {
    QTest::addColumn<Played>("played");
    // The y axis at 1,45 s always; the x axis at x = -b/k, (246 x + 3480) / 2400 s.
    QTest::newRow("both axes: y = -2x + 3") << Played{{lineOf(-2, 3)}, 10, {1.45}, {1.60375}};
    QTest::newRow("both axes: y = x + 5") << Played{{lineOf(1, 5)}, 10, {1.45}, {0.9375}};
    QTest::newRow("both at once: through the origin") << Played{{lineOf(1, 0)}, 10, {1.45}, {1.45}};
    // The x axis at x = -50, beyond the panel.
    QTest::newRow("only the y axis: the x-intercept off the panel")
        << Played{{lineOf(0.1, 5)}, 10, {1.45}, {}};
    QTest::newRow("only the y axis: horizontal") << Played{{lineOf(0, 5)}, 10, {1.45}, {}};
    QTest::newRow("only the y axis: along the x axis") << Played{{lineOf(0, 0)}, 10, {1.45}, {}};
    // y = 50 passes above a panel of the range 10; y = 1e6 x - 1e8 beside it.
    QTest::newRow("neither: above the panel") << Played{{lineOf(0, 50)}, 10, {}, {}};
    QTest::newRow("neither: steep beside the panel") << Played{{lineOf(1e6, -1e8)}, 10, {}, {}};
    // y = 20x - 4, swept from 1,3157 s to 1,6232 s, its height from -10,6707
    // to 10,2439: -4 at 0,3190 of the way, 0 at 0,5102.
    QTest::newRow("steep") << Played{{lineOf(20, -4)}, 10, {1.41373}, {1.47254}};
    // Each sweep 3 s and a pause of 0,3 s after the one before.
    QTest::newRow("compared: y = x, y = -x and y = 5")
        << Played{{lineOf(1, 0), lineOf(-1, 0), lineOf(0, 5)}, 10, {1.45, 4.75, 8.05}, {1.45, 4.75}};
    QTest::newRow("compared: y = -2x + 3 and y = x + 5")
        << Played{{lineOf(-2, 3), lineOf(1, 5)}, 10, {1.45, 4.75}, {1.60375, 4.2375}};
    QTest::newRow("compared: a line beside the panel keeps its time")
        << Played{{lineOf(1, 5), lineOf(0, 50), lineOf(-2, 3)}, 10, {1.45, 8.05}, {0.9375, 8.20375}};
    // In the range 100 a unit is 24,6 twips: y = 2x + 30 crosses the x axis
    // at -15, 3351 twips, 1,29625 s; the steep y = 20x - 40 is the picture
    // of y = 20x - 4 in the range 10, and sounds as it does.
    QTest::newRow("compared in the range 100: steep after slanting")
        << Played{{lineOf(2, 30), lineOf(20, -40)}, 100, {1.45, 3.3 + 1.41373}, {1.29625, 3.3 + 1.47254}};
}

void TestLineSound::ticksFallWhereTheLineCrossesTheAxes() {
    QFETCH(Played, played);
    // One tick at the y axis, two 60 ms apart at the x axis; where both fall
    // together the first of the pair is the y axis's too, twice as loud.
    std::vector<HeardTick> expected;
    for (const double seconds : played.yAxis) expected.push_back({seconds, 1});
    for (const double seconds : played.xAxis) {
        const auto same = std::find_if(expected.begin(), expected.end(), [seconds](const HeardTick& tick) {
            return std::fabs(tick.seconds - seconds) < 1e-9;
        });
        if (same == expected.end())
            expected.push_back({seconds, 1});
        else
            ++same->count;
        expected.push_back({seconds + 0.06, 1});
    }
    std::sort(expected.begin(), expected.end(),
              [](const HeardTick& a, const HeardTick& b) { return a.seconds < b.seconds; });

    const Pcm pcm = plot::lineSound(frameOf(played.range), played.lines);
    // Every line keeps its sweep, the pauses between them.
    const auto count = static_cast<std::size_t>(played.lines.size());
    QCOMPARE(pcm.frames(), count * 132300 + (count - 1) * 13230);
    const std::vector<HeardTick> heard = ticksHeard(pcm);
    QString told;
    for (const HeardTick& tick : heard) told += QString(" %1 s × %2").arg(tick.seconds).arg(tick.count);
    QVERIFY2(heard.size() == expected.size(), qPrintable("heard:" + told));
    for (std::size_t i = 0; i < heard.size(); ++i) {
        QVERIFY2(
            std::fabs(heard[i].seconds - expected[i].seconds) < 0.001,
            qPrintable(
                QString("a tick at %1 s, not %2 s; heard:").arg(heard[i].seconds).arg(expected[i].seconds) +
                told));
        QVERIFY2(
            heard[i].count == expected[i].count,
            qPrintable(QString("%1 ticks at %2 s; heard:").arg(heard[i].count).arg(heard[i].seconds) + told));
    }
}

void TestLineSound::belowTheXAxisTheToneHasOddHarmonics_data() {
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("hertz");
    QTest::addColumn<bool>("below");
    // Both level lines at 220 * 2^(3 (R +- 5) / 2R).
    QTest::newRow("y = -5") << 0.0 << -5.0 << 1.0 << 369.99 << true;
    QTest::newRow("y = 5") << 0.0 << 5.0 << 1.0 << 1046.50 << false;
    // y = x/2 - 1 is at -3,195 at 1,0 s and at 2,659 at 2,2 s, slow enough
    // for a window of 40 ms to hold one pitch.
    QTest::newRow("y = x/2 - 1, below") << 0.5 << -1.0 << 1.0 << 446.37 << true;
    QTest::newRow("y = x/2 - 1, above") << 0.5 << -1.0 << 2.2 << 820.38 << false;
}

void TestLineSound::belowTheXAxisTheToneHasOddHarmonics() {
    QFETCH(double, k);
    QFETCH(double, b);
    QFETCH(double, seconds);
    QFETCH(double, hertz);
    QFETCH(bool, below);
    const std::vector<double> signal = monoOf(soundOf(k, b));
    const double from = seconds - 0.02, to = seconds + 0.02;
    const double third = amplitudeAt(signal, from, to, 3 * hertz) / amplitudeAt(signal, from, to, hertz);
    // The softened square has a third of the fundamental at 3f; a sine none.
    if (below)
        QVERIFY2(third > 0.25 && third < 0.4, qPrintable(QString::number(third)));
    else
        QVERIFY2(third < 0.03, qPrintable(QString::number(third)));
    // Either timbre as loud: at every pan the two channels together have the
    // RMS of a sine of 0,25, 0,25 / sqrt 2.
    const Channels channels = channelsOf(soundOf(k, b));
    const double loudness = std::hypot(rms(channels.left, from, to), rms(channels.right, from, to));
    QVERIFY2(std::fabs(loudness / (0.25 / std::sqrt(2.0)) - 1) < 0.05, qPrintable(QString::number(loudness)));
}

void TestLineSound::linesArePlayedNewestFirstWithAPause() {
    // y = x rises from 0,356 s to 2,5 s of its sweep, y = -x falls from 0,4 s
    // to 2,544 s, y = 5 holds 1046,5 Hz across.
    const std::vector<KeptLine> lines{lineOf(1, 0), lineOf(-1, 0), lineOf(0, 5)};
    const Pcm pcm = plot::lineSound(frameOf(10), lines);
    // Three sweeps of 3 s, two pauses of 0,3 s.
    QCOMPARE(pcm.frames(), std::size_t(3 * 132300 + 2 * 13230));
    const std::vector<double> mono = monoOf(pcm);
    const std::vector<double> smooth = withoutTicks(mono);
    const auto silent = [&](double from, double to) {
        for (std::size_t i = frameAt(from); i < frameAt(to); ++i)
            if (mono[i] != 0) return false;
        return true;
    };
    QVERIFY(silent(3.0, 3.3));
    QVERIFY(silent(6.3, 6.6));
    QVERIFY(pitchAround(smooth, 0.8) < pitchAround(smooth, 2.0));
    QVERIFY(pitchAround(smooth, 3.3 + 0.8) > pitchAround(smooth, 3.3 + 2.0));
    QVERIFY(std::fabs(pitchAround(smooth, 6.6 + 0.5) / 1046.50 - 1) < 0.03);
}

void TestLineSound::pointToneHasThePointsPitchAndSide_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("hertz");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("below");
    // At x = 2, (3720 + 492 - 240) / 7200 of the way to the right: the angle
    // is pi/2 times that.
    QTest::newRow("(2; 5)") << 2.0 << 5.0 << 1046.50 << 0.86656 << false;
    QTest::newRow("(-3; -5)") << -3.0 << -5.0 << 369.99 << 0.59821 << true;
    // Past the top of the panel's inside, held at 10,2439:
    // 220 * 2^(3 * 20,2439 / 20).
    QTest::newRow("(0; 100), above the panel") << 0.0 << 100.0 << 1805.20 << 0.75922 << false;
}

void TestLineSound::pointToneHasThePointsPitchAndSide() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, hertz);
    QFETCH(double, angle);
    QFETCH(bool, below);
    const Pcm pcm = plot::pointTone(frameOf(10), x, y);
    QVERIFY(std::fabs(static_cast<double>(pcm.frames()) - 0.08 * kRate) <= 1);
    const std::vector<double> mono = monoOf(pcm);
    QVERIFY(std::fabs(pitchAround(mono, 0.04, 0.05) / hertz - 1) < 0.02);
    const Channels channels = channelsOf(pcm);
    QVERIFY(std::fabs(std::atan2(rms(channels.right, 0.01, 0.07), rms(channels.left, 0.01, 0.07)) - angle) <
            0.01);
    const double third = amplitudeAt(mono, 0.01, 0.07, 3 * hertz) / amplitudeAt(mono, 0.01, 0.07, hertz);
    QCOMPARE(third > 0.25, below);
    // Faded in and out: the first and the last sample are nearly silent.
    QVERIFY(std::abs(pcm.samples.front()) < 100 && std::abs(pcm.samples.back()) < 100);
}

void TestLineSound::helpersHoldTheirEnds() {
    const Frame frame = frameOf(10);
    // 220 Hz at -R, 1760 Hz at R, 622,25 Hz, an octave and a half, at 0.
    QVERIFY(std::fabs(plot::pitchAt(frame, -10) - 220) < 1e-9);
    QVERIFY(std::fabs(plot::pitchAt(frame, 0) - 622.254) < 1e-3);
    QVERIFY(std::fabs(plot::pitchAt(frame, 10) - 1760) < 1e-9);
    QVERIFY(std::fabs(plot::pitchAt(frameOf(1e300), -1e300) - 220) < 1e-9);
    // Beyond the panel's inside, its edge: 10,6707 below is
    // 220 * 2^(3 * -0,6707 / 20), 10,2439 above 220 * 2^(3 * 20,2439 / 20).
    QVERIFY(std::fabs(plot::pitchAt(frame, -1e308) - 205.18) < 0.01);
    QVERIFY(std::fabs(plot::pitchAt(frame, INFINITY) - 1805.20) < 0.01);
    // The line's ends, x = -3480 / 246 and 3720 / 246, are the ears.
    QVERIFY(std::fabs(plot::panAt(frame, -3480.0 / 246)) < 1e-9);
    QVERIFY(std::fabs(plot::panAt(frame, 3720.0 / 246) - 1) < 1e-9);
    QVERIFY(std::fabs(plot::panAt(frame, 0) - 3480.0 / 7200) < 1e-9);
    QCOMPARE(plot::panAt(frame, -1e308), 0.0);
    QCOMPARE(plot::panAt(frame, 1e308), 1.0);
    QVERIFY(plot::lineSound(frame, {}).samples.empty());
}

void TestLineSound::edgeLinesStayFiniteAndWithinThePeak_data() {
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("range");
    QTest::addColumn<bool>("heard");
    QTest::addColumn<int>("ticks");
    // y = 50 in a range of 10 passes above the panel: silent, and no tick.
    QTest::newRow("above the panel") << 0.0 << 50.0 << 10.0 << false << 0;
    QTest::newRow("steep beside the panel") << 1e6 << -1e8 << 10.0 << false << 0;
    QTest::newRow("level") << 0.0 << 3.0 << 10.0 << true << 1;
    // Upright in effect: all of it at x = 0, both axes crossed at the origin,
    // the x axis's second tick after.
    QTest::newRow("huge k") << 1e308 << 0.0 << 10.0 << true << 3;
    QTest::newRow("huge negative k") << -1e308 << 5.0 << 10.0 << true << 3;
    QTest::newRow("huge k and b") << 1e308 << 1e308 << 1e308 << true << 3;
    QTest::newRow("huge b, level") << 0.0 << -1e308 << 1e308 << true << 1;
    // Level in effect, but its x-intercept is -1 all the same.
    QTest::newRow("tiny k") << 1e-308 << 1e-308 << 10.0 << true << 3;
}

void TestLineSound::edgeLinesStayFiniteAndWithinThePeak() {
    QFETCH(double, k);
    QFETCH(double, b);
    QFETCH(double, range);
    QFETCH(bool, heard);
    QFETCH(int, ticks);
    const Pcm pcm = soundOf(k, b, range);
    // A line beside the panel keeps its time, silent.
    QCOMPARE(pcm.frames(), std::size_t(132300));
    const int loudest = loudestSample(pcm);
    QVERIFY2(loudest <= kPeakSample, qPrintable(QString::number(loudest)));
    QCOMPARE(loudest > 1000, heard);
    int ticked = 0;
    for (const HeardTick& tick : ticksHeard(pcm)) {
        QVERIFY(tick.seconds >= 0 && tick.seconds <= 3);
        ticked += tick.count;
    }
    QCOMPARE(ticked, ticks);
}

QTEST_GUILESS_MAIN(TestLineSound)
#include "tst_line_sound.moc"
