#pragma once

#include <QIcon>

namespace form1 {

// The window icon in its four sizes, from the pixels compiled in.
QIcon windowIcon();

}  // namespace form1
