// Starts a program on the current X display and watches the screen from
// outside it: it reports, in milliseconds from just before the program's
// start, when the program's window became viewable at its maximized size and
// when a given colour first appeared at a given point of that window's client
// area. Nothing in the program is changed or hooked, so the same watch serves
// any program that puts a known pixel on the screen.
//
//   lp_startup_probe --point X,Y --colour R,G,B [--timeout S] -- PROGRAM [ARGS...]
//   lp_startup_probe --point X,Y --calibrate MS [--timeout S] -- PROGRAM [ARGS...]
//
// Output: one line of key=value pairs: shown_ms (viewable, maximized),
// painted_ms (the colour is on the screen), cpu_ms and maxrss_kib (of the
// program, up to when it was stopped after the frame), colour, polls.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// A window can vanish between two requests; the watch then simply looks again.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

struct Atoms {
    Atom clientList, pid, state, maxVert, maxHorz;
};

std::vector<unsigned long> property(Display* display, Window window, Atom name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, name, 0, 4096, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

// The managed top-level window that the program marked with its process id.
Window findClient(Display* display, const Atoms& atoms, pid_t pid) {
    for (unsigned long window : property(display, DefaultRootWindow(display), atoms.clientList, XA_WINDOW)) {
        const auto owner = property(display, window, atoms.pid, XA_CARDINAL);
        if (!owner.empty() && static_cast<pid_t>(owner[0]) == pid) return window;
    }
    return None;
}

bool isMaximized(Display* display, const Atoms& atoms, Window window) {
    bool vert = false, horz = false;
    for (unsigned long atom : property(display, window, atoms.state, XA_ATOM)) {
        vert = vert || atom == atoms.maxVert;
        horz = horz || atom == atoms.maxHorz;
    }
    return vert && horz;
}

bool readPixel(Display* display, Window window, int x, int y, int rgb[3]) {
    Window child = None;
    int rootX = 0, rootY = 0;
    const Window root = DefaultRootWindow(display);
    if (!XTranslateCoordinates(display, window, root, x, y, &rootX, &rootY, &child)) return false;
    // The root window's contents are what the screen shows, whoever drew it.
    XImage* image = XGetImage(display, root, rootX, rootY, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    auto channel = [pixel](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<int>(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
    };
    rgb[0] = channel(image->red_mask);
    rgb[1] = channel(image->green_mask);
    rgb[2] = channel(image->blue_mask);
    XDestroyImage(image);
    return true;
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: lp_startup_probe --point X,Y (--colour R,G,B | --calibrate MS) [--timeout S] -- "
                 "PROGRAM...\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    int px = -1, py = -1, want[3] = {-1, -1, -1};
    double calibrateMs = -1, timeoutS = 20;
    int first = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            first = i + 1;
            break;
        }
        if (i + 1 >= argc) usage();
        if (arg == "--point")
            std::sscanf(argv[++i], "%d,%d", &px, &py);
        else if (arg == "--colour")
            std::sscanf(argv[++i], "%d,%d,%d", &want[0], &want[1], &want[2]);
        else if (arg == "--calibrate")
            calibrateMs = std::atof(argv[++i]);
        else if (arg == "--timeout")
            timeoutS = std::atof(argv[++i]);
        else
            usage();
    }
    if (first < 0 || first >= argc || px < 0 || (want[0] < 0 && calibrateMs < 0)) usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "lp_startup_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const Atoms atoms{XInternAtom(display, "_NET_CLIENT_LIST", False),
                      XInternAtom(display, "_NET_WM_PID", False),
                      XInternAtom(display, "_NET_WM_STATE", False),
                      XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                      XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        _exit(127);
    }

    double shownMs = -1, paintedMs = -1;
    int seen[3] = {-1, -1, -1};
    int polls = 0;
    Window window = None;
    const double deadline = start + timeoutS * 1e3;
    while (nowMs() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "lp_startup_probe: the program ended before its window was painted\n");
            return 1;
        }
        ++polls;
        if (window == None) window = findClient(display, atoms, pid);
        if (window != None) {
            XWindowAttributes attributes{};
            // Maximized means both the state and the size that goes with it: the
            // window manager sets the state before the client has the size.
            if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
                attributes.width > screenWidth / 2 && isMaximized(display, atoms, window)) {
                if (shownMs < 0) shownMs = nowMs() - start;
                if (calibrateMs >= 0) {
                    usleep(static_cast<useconds_t>(calibrateMs * 1e3));
                    readPixel(display, window, px, py, seen);
                    paintedMs = nowMs() - start;
                    break;
                }
                if (readPixel(display, window, px, py, seen) && seen[0] == want[0] && seen[1] == want[1] &&
                    seen[2] == want[2]) {
                    paintedMs = nowMs() - start;
                    break;
                }
            }
        }
        // Often enough for a fraction of a millisecond's resolution, seldom
        // enough to leave the X server to the program.
        usleep(250);
    }

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // The processor time and the peak memory of the program up to the frame
    // (and the moment it took to stop), which the noise of a shared machine
    // disturbs far less than the wall-clock time.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& time) {
        return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
    };
    const double cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    XCloseDisplay(display);
    if (paintedMs < 0) {
        std::fprintf(stderr, "lp_startup_probe: timed out (last colour %d,%d,%d)\n", seen[0], seen[1],
                     seen[2]);
        return 1;
    }
    std::printf("shown_ms=%.3f painted_ms=%.3f cpu_ms=%.3f maxrss_kib=%ld colour=%d,%d,%d polls=%d\n",
                shownMs, paintedMs, cpuMs, usage.ru_maxrss, seen[0], seen[1], seen[2], polls);
    return 0;
}
