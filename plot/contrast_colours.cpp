#include "plot/contrast_colours.h"

#include <cmath>

#include "numbers/contrast_ratio.h"

namespace plot {

namespace {

Colour scaled(Colour colour, double factor) {
    const auto scale = [factor](int component) { return static_cast<int>(std::floor(component * factor)); };
    return {scale(colour.red), scale(colour.green), scale(colour.blue)};
}

}  // namespace

double contrastOnWhite(Colour colour) {
    return numbers::contrastRatio({colour.red, colour.green, colour.blue}, {255, 255, 255});
}

Colour darkenedToContrast(Colour colour, double ratio) {
    if (contrastOnWhite(colour) >= ratio) return colour;
    // Scaling towards black darkens steadily, so the factor is found by
    // halving; black itself stands 21 : 1.
    double low = 0, high = 1;
    for (int step = 0; step < 30; ++step) {
        const double middle = (low + high) / 2;
        (contrastOnWhite(scaled(colour, middle)) >= ratio ? low : high) = middle;
    }
    return scaled(colour, low);
}

}  // namespace plot
