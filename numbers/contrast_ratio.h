#pragma once

// How far two colours stand apart for the eye, as the accessibility
// guidelines (WCAG 2) measure it: the one measure of the panel's contrast
// colours and of the run time's focus marks.
namespace numbers {

// A colour of the sRGB screen, each component from 0 to 255.
struct Srgb {
    int red = 0, green = 0, blue = 0;
};

// From 0 for black to 1 for white.
double relativeLuminance(Srgb colour);

// From 1 for two colours alike to 21 for black against white, whichever of the
// two is the lighter.
double contrastRatio(Srgb a, Srgb b);

}  // namespace numbers
