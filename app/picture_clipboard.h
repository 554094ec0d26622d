#pragma once

#include "runtime/controls.h"

// The panel's picture on the clipboard, for pasting into a document.
namespace app {

using runtime::PictureBox;

// Puts the picture on the clipboard as a PNG image, with the panel's
// description as plain text for programs that take only text. Does nothing
// while the panel is hidden.
void copyPicture(const PictureBox& box);

}  // namespace app
