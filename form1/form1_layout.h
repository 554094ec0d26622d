#pragma once

#include "runtime/layout.h"

namespace form1 {

// The program's one window.
const runtime::FormLayout& form1Layout();

}  // namespace form1
