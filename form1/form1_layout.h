#pragma once

#include "runtime/layout.h"

namespace form1 {

// The point on the line and its coordinates beside it: a red that no other
// mark of the panel takes.
inline constexpr runtime::Rgb kPointRed{160, 0, 0};

// The program's one window.
const runtime::FormLayout& form1Layout();

}  // namespace form1
