#pragma once

#include <cstddef>
#include <cstdint>

// Sound out, built as a module of its own that a program loads when it first
// plays: Qt Multimedia, and the sound server's library it brings, cost a
// window that never plays nothing.
namespace runtime::sound {

enum class Played { Playing, NoDevice };

// What the module gives, and the version of this header it was built against,
// which a program checks before it calls it. All of it on the GUI thread.
struct Module {
    int version;
    // Plays 16-bit stereo frames, the left sample first, at a rate, in place
    // of whatever plays; the module keeps its own copy.
    Played (*play)(const std::int16_t* samples, std::size_t frames, int rate);
    void (*stop)();
    // Whether a sound plays still.
    bool (*playing)();
};

inline constexpr int kModuleVersion = 1;
inline constexpr const char* kModuleEntry = "runtimeSoundModule";

}  // namespace runtime::sound
