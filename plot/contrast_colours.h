#pragma once

// The colours of «Контрастные цвета», for a projector: each caption and tick
// darkened until it reads on the white panel as well as small text must.
namespace plot {

struct Colour {
    int red = 0, green = 0, blue = 0;  // 0 to 255, sRGB
    friend bool operator==(const Colour&, const Colour&) = default;
};

// WCAG's contrast ratio against white, from 1 to 21.
double contrastOnWhite(Colour colour);

// The least contrast small text needs by WCAG's AA level.
inline constexpr double kTextContrast = 4.5;

// The colour itself when it stands at least ratio against white; otherwise
// the lightest shade of it, all three components scaled alike so that its
// hue and saturation stay, that does.
Colour darkenedToContrast(Colour colour, double ratio = kTextContrast);

}  // namespace plot
