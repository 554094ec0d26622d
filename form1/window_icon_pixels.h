#pragma once

#include <cstdint>
#include <span>

namespace form1 {

// One size of the window icon: side × side pixels, ARGB32 (not premultiplied),
// row by row from the top. The build writes them from the PNGs of
// packaging/icons.
struct IconPixels {
    int side;
    const std::uint32_t* argb;
};

extern const std::span<const IconPixels> kWindowIconPixels;

}  // namespace form1
