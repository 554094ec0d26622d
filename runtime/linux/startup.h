#pragma once

#include <cstddef>

// Start-up work that only Linux offers. A program hands these to the run time
// (runtime/program.h), which runs them on threads of their own while the main
// thread waits for the X server, the session bus or the window manager.
namespace runtime::linux_startup {

// Builds fontconfig's configuration and makes it the current one. Without it
// Qt reads the configuration when the first text is laid out, with nothing
// left to overlap, and parses the templates that only fontconfig's own listing
// tools use as well: the rules and the fonts are the same. Call it before
// anything asks fontconfig for a font, such as Qt's font database.
void loadFontconfig();

// Has the kernel provide every page of the memory now, without changing what
// it holds, so that whatever writes there next takes no page faults. Where the
// kernel cannot do this it does nothing.
void populatePages(const void* data, std::size_t bytes);

}  // namespace runtime::linux_startup
