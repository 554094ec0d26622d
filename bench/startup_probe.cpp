// Starts a program on the current X display and times, from the X server's
// events, what a user sees of its start: when its top-level window is mapped,
// and when its first whole frame at the maximized size is drawn (the first
// DAMAGE rectangle after the window has that size which covers at least half
// of it). Nothing in the program is changed or hooked, and the screen is not
// read while the program starts, so the same watch serves any program.
//
//   lp_startup_probe [--timeout S] [--capture FILE.ppm] [--trace] -- PROGRAM [ARGS...]
//
// Output: one line of key=value pairs: map_ms, frame_ms, cpu_ms (of which
// sys_ms in the kernel), minflt (page faults) and maxrss_kib, all of the
// program up to when it was stopped just after its frame,
// width and height of the frame, and late=1 if the window was mapped before
// the probe could watch it (its map time is then the moment it was found).
// --capture writes the window's pixels as the frame came, to compare the
// first frames of two builds.

#include <X11/Xutil.h>

#include <string>

#include "x_watch.h"

namespace {

void capture(Display* display, Window window, int width, int height, const char* path) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) xwatch::Watch::fail("cannot read the frame back");
    FILE* out = std::fopen(path, "wb");
    if (!out) xwatch::Watch::fail("cannot write the capture");
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                          static_cast<unsigned char>(pixel >> 8),
                                          static_cast<unsigned char>(pixel)};
            std::fwrite(rgb, 1, 3, out);
        }
    std::fclose(out);
    XDestroyImage(image);
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: lp_startup_probe [--timeout S] [--capture FILE.ppm] [--trace] -- PROGRAM...\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    double timeoutS = 20;
    const char* capturePath = nullptr;
    bool trace = false;
    const int first =
        xwatch::parseOptions(argc, argv, trace, [&](const std::string& name, const char* value) {
            if (name == "--timeout") return (timeoutS = std::atof(value)) > 0;
            if (name == "--capture") return (capturePath = value) != nullptr;
            return false;
        });
    if (first < 0) usage();

    xwatch::Watch watch;
    watch.trace(trace);
    watch.start(argv + first);
    const xwatch::Damage frame = watch.waitForFirstFrame(timeoutS);
    // Read back at once, so that it is the first frame; the server draws in
    // order, so the frame is complete by the time it answers.
    if (capturePath) capture(watch.display(), watch.window(), watch.width(), watch.height(), capturePath);
    const rusage usage = watch.stop();
    std::printf(
        "map_ms=%.3f frame_ms=%.3f cpu_ms=%.3f sys_ms=%.3f minflt=%ld maxrss_kib=%ld width=%d height=%d "
        "late=%d\n",
        watch.mapMs(), frame.atMs, xwatch::ms(usage.ru_utime) + xwatch::ms(usage.ru_stime),
        xwatch::ms(usage.ru_stime), usage.ru_minflt, usage.ru_maxrss, watch.width(), watch.height(),
        watch.mapSeenLate() ? 1 : 0);
    return 0;
}
