#pragma once

#include <thread>

namespace ui {

// Builds fontconfig's configuration on a thread of its own, started before
// QApplication, so that reading it overlaps the connection to the display.
// Without it Qt reads the configuration when the first text is laid out, with
// nothing left to overlap, and also parses the templates that only
// fontconfig's own listing tools use: the rules and the fonts are the same.
// wait() returns once the configuration is fontconfig's current one; it must
// come before anything asks for a font, and the destructor waits too.
class FontconfigLoader {
public:
    FontconfigLoader();
    void wait();

private:
    std::jthread thread_;
};

}  // namespace ui
