#pragma once

#include <array>

// The zoom of the window goes by the steps browsers use, in percent, so that
// every step is one people already know.
namespace runtime {

inline constexpr std::array kZoomSteps{50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400, 500};
inline constexpr int kDefaultZoom = 100;

// The first step above a zoom; at the largest step or beyond, the largest.
constexpr int zoomStepAbove(int percent) {
    for (int step : kZoomSteps)
        if (step > percent) return step;
    return kZoomSteps.back();
}

// The first step below a zoom; at the smallest step or below, the smallest.
constexpr int zoomStepBelow(int percent) {
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step)
        if (*step < percent) return *step;
    return kZoomSteps.front();
}

}  // namespace runtime
