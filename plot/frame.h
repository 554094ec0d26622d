#pragma once

// The frame of the panel, in twips inside it, y downwards: where the axes
// cross, how far the y range reaches, and where the graph line ends. The graph
// computation, its tests and its fuzzer all count from these.
namespace plot::frame {

inline constexpr double kOriginX = 3720;     // the y axis, Line1
inline constexpr double kOriginY = 2520;     // the level every position counts from
inline constexpr double kRangeTwips = 2460;  // from the origin to either end of the y range
inline constexpr float kLineLeft = 240;      // the graph always spans the panel between these
inline constexpr float kLineRight = 7440;

}  // namespace plot::frame
