#pragma once

// Cutting a line segment to a rectangle, with no Qt in it, so that it is tested
// on its own.
#include "numbers/rect.h"

namespace numbers {

// Cuts the segment to the box, in place; false when nothing of it is left, or
// when an end is not a finite number. A cut point is as exact as the end it is
// computed from is along the cut side: a steep or a flat line keeps its place
// however far its ends are, but a segment whose ends are far away in both x
// and y, which the window never draws, may be cut off the true line.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, const Rect& box);

}  // namespace numbers
