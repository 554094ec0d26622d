#pragma once

// Where the systems and Qt versions the program builds for differ, in one
// place; each entry says which system or version it is for and why.

#include <QFont>

#include <optional>

namespace runtime {

// The error number of a disk quota reached. MinGW's C library for Windows has
// no EDQUOT: Windows reports a quota reached as a full disk.
std::optional<int> quotaExceededError();

// Windows has no Liberation Sans, the family of every text of the program:
// the program brings its files in fonts/ beside itself and adds them to Qt's
// font database. Elsewhere the system has the font and this does nothing.
// Needs the QGuiApplication.
void addShippedFonts();

// How the program's font is fitted to the pixel grid. On Linux fontconfig
// tells Qt, and Debian's tells it to fit the heights alone (hintslight); on
// Windows the same is asked of Qt, so that every caption stands on the same
// rows as on Linux.
QFont::HintingPreference fontHinting();

}  // namespace runtime
