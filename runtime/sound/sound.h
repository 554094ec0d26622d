#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Sound out, built as a module of its own that a program loads when it first
// plays: Qt Multimedia, and the sound server's library it brings, cost a
// window that never plays nothing.
namespace runtime::sound {

// What the module gives, and the version of this header it was built against,
// which a program checks before it calls it. Called from the GUI thread, each
// returns at once: the sound plays from a thread of the module's own, the one
// that waits whenever the sound server is slow to answer or does not answer at
// all. That thread, and the sound with it, ends as the application quits or
// the process exits, before Qt Multimedia goes.
struct Module {
    int version;
    // Plays 16-bit stereo frames, the left sample first, at a rate, in place
    // of whatever plays; the module keeps its own copy. Where the sound
    // cannot start, for want of a device or of a sound server, unavailable is
    // called later on the GUI thread, unless another sound or a stop came
    // first.
    void (*play)(const std::int16_t* samples, std::size_t frames, int rate,
                 std::function<void()> unavailable);
    void (*stop)();
    // Whether a sound is starting or plays still.
    bool (*playing)();
};

inline constexpr int kModuleVersion = 2;
inline constexpr const char* kModuleEntry = "runtimeSoundModule";

}  // namespace runtime::sound
