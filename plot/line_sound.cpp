#include "plot/line_sound.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "plot/trace.h"

namespace plot {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kRate = Pcm::kSampleRate;

constexpr double kLowestPitch = 220;
constexpr double kOctaves = 3;

// The tone and each tick take half of kPeakLevel at most, so that a tone
// under two coinciding ticks still stays within it.
constexpr double kToneLevel = kPeakLevel / 2;
constexpr double kTickLevel = kPeakLevel / 4;

constexpr double kFadeSeconds = 0.01;

// A tick is a burst of a pitch far above every tone, dying away within a few
// milliseconds: heard as a click, and told apart from the tone by its pitch.
constexpr double kTickPitch = 6000;
constexpr double kTickSeconds = 0.004;
constexpr double kTickDecaySeconds = 0.001;
// The x axis's second tick follows its first after this time.
constexpr double kDoubleTickGap = 0.06;

// Below the x axis the tone takes odd harmonics, a softened square wave; its
// timbre changes over this time rather than at once, which would click.
constexpr double kTimbreChangeSeconds = 0.01;
constexpr double kThirdHarmonic = 1.0 / 3;
constexpr double kFifthHarmonic = 1.0 / 5;

constexpr double kLineSpanTwips = Frame::kLineRight - Frame::kLineLeft;
constexpr double kSlackTwips = 1e-6;

// The panel's inside from the origin, in parts of the range, where pitchAt
// holds a height.
constexpr double kHighest = Frame::kOriginY / Frame::kRangeTwips;
constexpr double kLowest = (Frame::kOriginY - Frame::kInsideHeight) / Frame::kRangeTwips;

// A height given as a part of the range: 1 at R, -1 at -R.
double pitchOfHeight(double height) {
    const double held = std::fmin(std::fmax(height, kLowest), kHighest);
    return kLowestPitch * std::exp2(kOctaves * (held + 1) / 2);
}

double panOfTwips(double twipsX) {
    return std::fmin(std::fmax((twipsX - Frame::kLineLeft) / kLineSpanTwips, 0.0), 1.0);
}

// The tone's wave at a phase, with a weight of the harmonics from 0, a sine,
// to 1, the softened square; the same loudness, by its RMS, at every weight.
double toneWave(double phase, double harmonics) {
    const double third = kThirdHarmonic * harmonics, fifth = kFifthHarmonic * harmonics;
    const double wave = std::sin(phase) + third * std::sin(3 * phase) + fifth * std::sin(5 * phase);
    return wave / std::sqrt(1 + third * third + fifth * fifth);
}

std::size_t framesOf(double seconds) {
    return static_cast<std::size_t>(std::lround(std::fmax(seconds, 0.0) * kRate));
}

// The rise of a fade at both ends of a sound of so many frames.
double fadeAt(std::size_t frame, std::size_t frames) {
    const double fade = kFadeSeconds * kRate;
    const double fromStart = static_cast<double>(frame) + 1;
    const double toEnd = static_cast<double>(frames - frame);
    return std::fmin(1.0, std::fmin(fromStart, toEnd) / fade);
}

// Left and right, as floating point while they are summed.
struct StereoBuffer {
    std::vector<double> left, right;

    explicit StereoBuffer(std::size_t frames) : left(frames), right(frames) {}

    // Equal power: a sound in the middle is as loud as one at either side.
    void add(std::size_t frame, double value, double pan) {
        if (frame >= left.size()) return;
        const double angle = pan * kPi / 2;
        left[frame] += value * std::cos(angle);
        right[frame] += value * std::sin(angle);
    }

    Pcm pcm() const {
        Pcm pcm;
        pcm.samples.reserve(2 * left.size());
        const auto sample = [](double value) {
            const double held =
                std::isfinite(value) ? std::fmin(std::fmax(value, -kPeakLevel), kPeakLevel) : 0;
            return static_cast<std::int16_t>(std::lround(held * INT16_MAX));
        };
        for (std::size_t i = 0; i < left.size(); ++i) {
            pcm.samples.push_back(sample(left[i]));
            pcm.samples.push_back(sample(right[i]));
        }
        return pcm;
    }
};

// When one line sounds within its sweep, and where it is meanwhile: its
// visible part from the left end to the right one, at an even pace.
struct Sweep {
    double start = 0, end = 0;  // seconds from the start of the line's sweep
    Trace::Ends ends;

    // How far along the visible part a point of it lies, from 0 to 1, by
    // whichever coordinate changes more along it: x on a flat line, y on a
    // steep one, where x hardly changes at all.
    double along(double twipsX, double twipsY) const {
        const double width = ends.rightX - ends.leftX, height = ends.rightY - ends.leftY;
        if (width == 0 && height == 0) return 0;
        return std::fabs(width) >= std::fabs(height) ? (twipsX - ends.leftX) / width
                                                     : (twipsY - ends.leftY) / height;
    }
    double secondsAt(double twipsX, double twipsY) const {
        return start + along(twipsX, twipsY) * (end - start);
    }

    bool covers(double twipsX, double twipsY) const {
        const double top = std::fmin(ends.leftY, ends.rightY), bottom = std::fmax(ends.leftY, ends.rightY);
        return twipsX >= ends.leftX - kSlackTwips && twipsX <= ends.rightX + kSlackTwips &&
               twipsY >= top - kSlackTwips && twipsY <= bottom + kSlackTwips;
    }
};

std::optional<Sweep> sweepOf(const Frame& frame, const KeptLine& line, double sweepSeconds) {
    const std::optional<Trace::Ends> ends = Trace(frame, line.k, line.b).visibleEnds();
    if (!ends) return std::nullopt;
    const double perTwip = sweepSeconds / kLineSpanTwips;
    Sweep sweep{(ends->leftX - Frame::kLineLeft) * perTwip, (ends->rightX - Frame::kLineLeft) * perTwip,
                *ends};
    const double shortest = Trace::kSteepCells * Frame::kCellTwips * perTwip;
    if (sweep.end - sweep.start < shortest) {
        const double middle = (sweep.start + sweep.end) / 2;
        sweep.start = std::fmin(std::fmax(middle - shortest / 2, 0.0), sweepSeconds - shortest);
        sweep.end = sweep.start + shortest;
    }
    return sweep;
}

// The moments the line crosses the axes on its visible part, from the start
// of its sweep: the y axis at (0; b), the x axis at (-b/k; 0). The x axis
// itself crosses nothing.
struct Crossings {
    std::optional<double> yAxis, xAxis;
};

Crossings crossingsOf(const Frame& frame, const KeptLine& line, const Sweep& sweep) {
    const Frame::Line drawn = frame.line(line.k, line.b);
    Crossings crossings;
    const double yAxisHeight = drawn.yAt(Frame::kOriginX);
    if (sweep.covers(Frame::kOriginX, yAxisHeight))
        crossings.yAxis = sweep.secondsAt(Frame::kOriginX, yAxisHeight);
    if (line.k != 0) {
        const double root = drawn.rootX();
        if (sweep.covers(root, Frame::kOriginY)) crossings.xAxis = sweep.secondsAt(root, Frame::kOriginY);
    }
    return crossings;
}

void addTick(StereoBuffer& buffer, double seconds, double pan) {
    const std::size_t first = framesOf(seconds);
    const std::size_t frames = framesOf(kTickSeconds);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        buffer.add(first + i,
                   kTickLevel * std::sin(kTwoPi * kTickPitch * t) * std::exp(-t / kTickDecaySeconds), pan);
    }
}

// The tone along the visible part, into the buffer from the sweep's first
// frame; its phase runs on from sample to sample, so that its pitch glides.
void addSweepTone(StereoBuffer& buffer, std::size_t sweepFrame, const Sweep& sweep) {
    const std::size_t first = framesOf(sweep.start), frames = framesOf(sweep.end) - first;
    const Trace::Ends& ends = sweep.ends;
    const double timbreStep = 1 / (kTimbreChangeSeconds * kRate);
    const auto below = [](double twipsY) { return twipsY > Frame::kOriginY ? 1.0 : 0.0; };
    double harmonics = below(ends.leftY);
    double phase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double seconds = static_cast<double>(first + i) / kRate;
        const double along =
            std::fmin(std::fmax((seconds - sweep.start) / (sweep.end - sweep.start), 0.0), 1.0);
        const double twipsX = ends.leftX + along * (ends.rightX - ends.leftX);
        const double twipsY = ends.leftY + along * (ends.rightY - ends.leftY);
        harmonics += std::fmin(std::fmax(below(twipsY) - harmonics, -timbreStep), timbreStep);
        const double value = kToneLevel * fadeAt(i, frames) * toneWave(phase, harmonics);
        buffer.add(sweepFrame + first + i, value, panOfTwips(twipsX));
        const double height = (Frame::kOriginY - twipsY) / Frame::kRangeTwips;
        phase = std::fmod(phase + kTwoPi * pitchOfHeight(height) / kRate, kTwoPi);
    }
}

double sweepStart(int line, double sweepSeconds) {
    return line * (sweepSeconds + kPauseSeconds);
}

// A tick of the sound: where it starts, in seconds from the start of the
// whole sound, and the side it comes from.
struct Tick {
    double seconds = 0;
    double pan = 0;
};

// Every tick of the lines played one after another: one where a line
// crosses the y axis, two where it crosses the x axis, on its visible part.
std::vector<Tick> ticksOf(const Frame& frame, const std::vector<KeptLine>& newestFirst, double sweepSeconds) {
    std::vector<Tick> ticks;
    for (std::size_t i = 0; i < newestFirst.size(); ++i) {
        const KeptLine& line = newestFirst[i];
        const std::optional<Sweep> sweep = sweepOf(frame, line, sweepSeconds);
        if (!sweep) continue;
        const double start = sweepStart(static_cast<int>(i), sweepSeconds);
        const Crossings crossings = crossingsOf(frame, line, *sweep);
        if (crossings.yAxis) ticks.push_back({start + *crossings.yAxis, panOfTwips(Frame::kOriginX)});
        if (crossings.xAxis) {
            const double pan = panOfTwips(frame.line(line.k, line.b).rootX());
            ticks.push_back({start + *crossings.xAxis, pan});
            ticks.push_back({start + *crossings.xAxis + kDoubleTickGap, pan});
        }
    }
    return ticks;
}

}  // namespace

double pitchAt(const Frame& frame, double y) {
    return pitchOfHeight(y / frame.range());
}

double panAt(const Frame& frame, double x) {
    return panOfTwips(frame.xToTwips(x));
}

Pcm lineSound(const Frame& frame, const std::vector<KeptLine>& newestFirst, double sweepSeconds) {
    if (newestFirst.empty()) return {};
    const auto count = static_cast<int>(newestFirst.size());
    StereoBuffer buffer(framesOf(sweepStart(count - 1, sweepSeconds) + sweepSeconds));
    for (int line = 0; line < count; ++line) {
        const std::optional<Sweep> sweep =
            sweepOf(frame, newestFirst[static_cast<std::size_t>(line)], sweepSeconds);
        if (sweep) addSweepTone(buffer, framesOf(sweepStart(line, sweepSeconds)), *sweep);
    }
    for (const Tick& tick : ticksOf(frame, newestFirst, sweepSeconds))
        addTick(buffer, tick.seconds, tick.pan);
    return buffer.pcm();
}

Pcm pointTone(const Frame& frame, double x, double y) {
    const std::size_t frames = framesOf(kPointToneSeconds);
    StereoBuffer buffer(frames);
    const double step = kTwoPi * pitchAt(frame, y) / kRate;
    const double harmonics = y < 0 ? 1 : 0;
    const double pan = panAt(frame, x);
    for (std::size_t i = 0; i < frames; ++i)
        buffer.add(i,
                   kToneLevel * fadeAt(i, frames) *
                       toneWave(std::fmod(step * static_cast<double>(i), kTwoPi), harmonics),
                   pan);
    return buffer.pcm();
}

}  // namespace plot
