#pragma once

#include <QIcon>

#include <cstddef>

// The parts of the start-up that can run on a thread of their own while the
// main thread waits for the X server, the session bus or the window manager.
// Each thread is joined before anything reads what it made.
namespace ui {

// Builds fontconfig's configuration and makes it the current one. Without it
// Qt reads the configuration when the first text is laid out, with nothing
// left to overlap, and parses the templates that only fontconfig's own listing
// tools use as well: the rules and the fonts are the same. Call it before
// anything asks fontconfig for a font, such as Qt's font database.
void loadFontconfig();

// Fills Qt's font database, whose functions are thread-safe; it needs the
// QApplication and fontconfig's configuration.
void fillFontDatabase();

// The window icon in its four sizes, from the pixels compiled in.
QIcon windowIcon();

// Has the kernel provide every page of the memory now, without changing what
// it holds, so that whatever writes there next takes no page faults. Where the
// kernel cannot do this it does nothing.
void populatePages(const void* data, std::size_t bytes);

}  // namespace ui
