#include "plot/contrast_colours.h"

#include <cmath>

namespace plot {

namespace {

double linear(int component) {
    const double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Colour scaled(Colour colour, double factor) {
    const auto scale = [factor](int component) { return static_cast<int>(std::floor(component * factor)); };
    return {scale(colour.red), scale(colour.green), scale(colour.blue)};
}

}  // namespace

double contrastOnWhite(Colour colour) {
    const double luminance =
        0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
    return 1.05 / (luminance + 0.05);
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
