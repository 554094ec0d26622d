#pragma once

#include <cstddef>
#include <string_view>

class QIcon;

// What the run time is told about the program it runs. It names no program
// and speaks no language of its own: the names, the words and the platform's
// start-up work all come from here.
namespace runtime {

struct Program {
    // The desktop entry's name, by which a desktop matches windows to it.
    std::string_view desktopFileName;
    // The family of every text in every window.
    std::string_view fontFamily;
    // The one button of a message box.
    std::string_view okText;
    // A text box's note on a text longer than any it takes.
    std::string_view textTooLongNote;
    QIcon (*windowIcon)() = nullptr;

    // Start-up work that the platform offers; either may be absent.
    // Builds the font configuration before Qt asks for it; runs on a thread.
    void (*prepareFonts)() = nullptr;
    // Has the memory of a window's first frame provided ahead of its paint.
    void (*populatePages)(const void* data, std::size_t bytes) = nullptr;
};

// The program that prepareApplication or runApplication gave the application
// object, which keeps it; all empty before either, and without one.
const Program& program();
void setProgram(const Program& program);

}  // namespace runtime
