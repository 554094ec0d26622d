#pragma once

#include "ui/layout.h"

namespace ui {

// The program's one window.
const FormLayout& form1Layout();

}  // namespace ui
