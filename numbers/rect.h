#pragma once

namespace numbers {

// A rectangle in twips, y downwards; its right and bottom edges lie just
// outside it.
struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace numbers
