#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plot/compare.h"
#include "plot/frame.h"

// The graph as sound, for a pupil who cannot see it: each line swept from the
// panel's left end to its right one, its height heard as pitch, its x as the
// side it comes from, a tick where it crosses the y axis and a double tick
// where it crosses the x axis, and a harsher tone below the x axis. Pure: the
// window plays what this computes.
namespace plot {

// Sound as the player takes it: 16-bit samples, left and right in turn.
struct Pcm {
    static constexpr int kSampleRate = 44100;
    std::vector<std::int16_t> samples;
    std::size_t frames() const { return samples.size() / 2; }
};

// A sweep crosses the panel's whole x span, kLineLeft to kLineRight, in this
// time, so that the moment of a sound tells its x; the line is silent where it
// is beside the panel. A steep line, whose visible part is narrower than
// Trace::kSteepCells cells, is swept over the time of that many cells around
// where it stands, or its rise would be over before a pupil hears it.
inline constexpr double kSweepSeconds = 3.0;
// Between the lines compared, newest first; a line beside the panel keeps its
// sweep's time, silent, so that the others keep their places in time.
inline constexpr double kPauseSeconds = 0.3;
inline constexpr double kPointToneSeconds = 0.08;
// Every sample stays within this part of full scale, the tone and two ticks
// on top of each other included.
inline constexpr double kPeakLevel = 0.5;

// The pitch of a height y, logarithmic over three octaves of the y range:
// 220 Hz at -R, 1760 Hz at R. A height beyond the panel's inside sounds as
// the panel's edge.
double pitchAt(const Frame& frame, double y);

// Where x sounds between the left ear, 0, at the panel's left end of the
// line, and the right one, 1, at its right end; beyond them as those ends.
double panAt(const Frame& frame, double x);

// The lines one after another, newest first, each over sweepSeconds and a
// pause between them. Each line fades in and out over a few milliseconds, so
// that its start and end do not click. The ticks fall where the line crosses
// an axis on its visible part; a line through the origin has both at once.
Pcm lineSound(const Frame& frame, const std::vector<KeptLine>& newestFirst,
              double sweepSeconds = kSweepSeconds);

// A short tone of one point, with the pitch, side and timbre its place on a
// line would have.
Pcm pointTone(const Frame& frame, double x, double y);

}  // namespace plot
