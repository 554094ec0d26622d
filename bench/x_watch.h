// What the benchmark probes share: they start a program and follow its
// top-level window through the X server's own events (its creation, its map,
// its size, what it paints as DAMAGE rectangles), never by reading the screen.
// Times are CLOCK_MONOTONIC milliseconds from just before the program starts.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace xwatch {

inline double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

inline double ms(const timeval& tv) {
    return static_cast<double>(tv.tv_sec) * 1e3 + static_cast<double>(tv.tv_usec) / 1e3;
}

// A window can vanish between two requests; the watch then simply goes on.
inline int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Reads "--NAME VALUE" options and --trace up to "--"; take() gets each
// NAME and VALUE and says whether it knew them. Returns the index of the
// program to start, or -1 when the options do not read.
inline int parseOptions(int argc, char** argv, bool& trace,
                        const std::function<bool(const std::string&, const char*)>& take) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") return i + 1 < argc ? i + 1 : -1;
        if (arg == "--trace") {
            trace = true;
        } else {
            if (i + 1 >= argc || !take(arg, argv[i + 1])) return -1;
            ++i;
        }
    }
    return -1;
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    long area() const { return static_cast<long>(width) * height; }
    bool intersects(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

// One DAMAGE rectangle of the watched window, in its own coordinates, with
// the moment the probe read it.
struct Damage {
    Rect rect;
    double atMs;
};

class Watch {
public:
    Watch() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) fail("cannot open the display");
        XSetErrorHandler(ignoreErrors);
        int errorBase = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &errorBase)) fail("the X server has no DAMAGE");
        root_ = DefaultRootWindow(display_);
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        stateAtom_ = XInternAtom(display_, "_NET_WM_STATE", False);
        maxVert_ = XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        maxHorz_ = XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        screenWidth_ = DisplayWidth(display_, DefaultScreen(display_));
        screenHeight_ = DisplayHeight(display_, DefaultScreen(display_));
        // Every new top-level window is announced on the root before it can
        // be mapped, since mapping it goes through the window manager.
        XSelectInput(display_, root_, SubstructureNotifyMask);
        XSync(display_, False);
    }

    ~Watch() {
        if (pid_ > 0) stop();
        XCloseDisplay(display_);
    }

    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    [[noreturn]] static void fail(const char* why) {
        std::fprintf(stderr, "probe: %s\n", why);
        std::exit(1);
    }

    Display* display() const { return display_; }
    Window window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    double mapMs() const { return mapMs_; }
    double elapsedMs() const { return nowMs() - start_; }
    bool mapSeenLate() const { return mapSeenLate_; }
    void trace(bool on) { trace_ = on; }

    void start(char** argv) {
        start_ = nowMs();
        // The programs' own clocks read the same CLOCK_MONOTONIC: this lines
        // their times up with the probe's.
        if (trace_) std::fprintf(stderr, "start at %.3f ms of CLOCK_MONOTONIC\n", start_);
        pid_ = fork();
        if (pid_ < 0) fail("cannot fork");
        if (pid_ == 0) {
            close(ConnectionNumber(display_));
            execvp(argv[0], argv);
            _exit(127);
        }
    }

    // Maximized: the window manager's state and the size that goes with it,
    // which the client gets only after the state.
    bool maximized() const {
        return window_ != None && mapMs_ >= 0 && maxState_ && width_ > screenWidth_ / 2 &&
               height_ > screenHeight_ / 2;
    }

    // The first DAMAGE rectangle, once the window is mapped at its maximized
    // size, that covers at least half of it: the first whole frame.
    Damage waitForFirstFrame(double timeoutS) {
        Damage frame{};
        const bool found = waitFor(timeoutS, [&](const Damage& damage) {
            if (!maximized() || 2 * damage.rect.area() < static_cast<long>(width_) * height_) return false;
            frame = damage;
            return true;
        });
        if (!found) fail("no whole frame of the program's window came");
        return frame;
    }

    // Reads events until onDamage accepts a DAMAGE rectangle of the window or
    // the time is up; false when it is up or the program has ended.
    bool waitFor(double timeoutS, const std::function<bool(const Damage&)>& onDamage) {
        const double deadline = nowMs() + timeoutS * 1e3;
        for (;;) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                const double at = nowMs() - start_;
                if (event.type == damageEvent_ + XDamageNotify) {
                    const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    if (notify.drawable != window_) continue;
                    if (trace_)
                        std::fprintf(stderr, "%.3f damage %d,%d %dx%d of %dx%d\n", at, notify.area.x,
                                     notify.area.y, notify.area.width, notify.area.height, width_, height_);
                    if (onDamage({{notify.area.x, notify.area.y, notify.area.width, notify.area.height}, at}))
                        return true;
                } else {
                    handle(event, at);
                }
            }
            int status = 0;
            if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                std::fprintf(stderr, "probe: the program ended\n");
                return false;
            }
            const double left = deadline - nowMs();
            if (left <= 0) return false;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left < 5 ? left + 1 : 5));
        }
    }

    // Lets the window go quiet: returns once no DAMAGE came for quietMs.
    void settle(double quietMs, double timeoutS = 5) {
        const double deadline = nowMs() + timeoutS * 1e3;
        double last = nowMs();
        while (nowMs() < deadline && nowMs() - last < quietMs) {
            waitFor((quietMs - (nowMs() - last)) / 1e3, [&](const Damage&) {
                last = nowMs();
                return false;
            });
        }
    }

    // Stops the program and returns its resource use up to now: processor time
    // and peak resident set. It returns once the X server has destroyed the
    // program's window, so that the next start does not meet the server still
    // busy with this one.
    rusage stop() {
        rusage usage{};
        if (pid_ <= 0) return usage;
        kill(pid_, SIGTERM);
        int status = 0;
        wait4(pid_, &status, 0, &usage);
        pid_ = -1;
        const double deadline = nowMs() + 2000;
        while (window_ != None && nowMs() < deadline) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == DestroyNotify && event.xdestroywindow.window == window_) window_ = None;
            }
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, 5);
        }
        XSync(display_, False);
        return usage;
    }

    // A client point in root coordinates.
    void toRoot(int x, int y, int& rootX, int& rootY) const {
        Window child = None;
        XTranslateCoordinates(display_, window_, root_, x, y, &rootX, &rootY, &child);
    }

private:
    std::vector<unsigned long> property(Window window, Atom name, Atom type) const {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(display_, window, name, 0, 64, False, type, &actualType, &format, &count,
                               &after, &data) == Success &&
            data) {
            if (format == 32) {
                const auto* longs = reinterpret_cast<const unsigned long*>(data);
                values.assign(longs, longs + count);
            }
            XFree(data);
        }
        return values;
    }

    bool ownedByProgram(Window window) const {
        const auto owner = property(window, pidAtom_, XA_CARDINAL);
        return !owner.empty() && static_cast<pid_t>(owner[0]) == pid_;
    }

    void readState() {
        bool vert = false, horz = false;
        for (unsigned long atom : property(window_, stateAtom_, XA_ATOM)) {
            vert = vert || atom == maxVert_;
            horz = horz || atom == maxHorz_;
        }
        maxState_ = vert && horz;
    }

    // The program's window is the first top-level window that carries its
    // process id; the id may come with the window or just after it.
    void adopt(Window window, double at) {
        window_ = window;
        if (trace_) std::fprintf(stderr, "%.3f created\n", at);
        XDamageCreate(display_, window_, XDamageReportRawRectangles);
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, window_, &attributes)) {
            width_ = attributes.width;
            height_ = attributes.height;
            if (attributes.map_state != IsUnmapped) {
                mapMs_ = at;
                mapSeenLate_ = true;
            }
        }
        readState();
    }

    void handle(const XEvent& event, double at) {
        switch (event.type) {
            case CreateNotify:
                if (window_ == None && event.xcreatewindow.parent == root_ &&
                    !event.xcreatewindow.override_redirect) {
                    const Window created = event.xcreatewindow.window;
                    XSelectInput(display_, created, StructureNotifyMask | PropertyChangeMask);
                    if (ownedByProgram(created)) adopt(created, at);
                }
                break;
            case PropertyNotify:
                if (window_ == None && event.xproperty.atom == pidAtom_ &&
                    ownedByProgram(event.xproperty.window))
                    adopt(event.xproperty.window, at);
                else if (event.xproperty.window == window_ && event.xproperty.atom == stateAtom_)
                    readState();
                break;
            case MapNotify:
                if (event.xmap.window == window_ && mapMs_ < 0) mapMs_ = at;
                if (trace_ && event.xmap.window == window_) std::fprintf(stderr, "%.3f map\n", at);
                break;
            case ConfigureNotify:
                if (event.xconfigure.window == window_) {
                    width_ = event.xconfigure.width;
                    height_ = event.xconfigure.height;
                    if (trace_) std::fprintf(stderr, "%.3f size %dx%d\n", at, width_, height_);
                }
                break;
            default: break;
        }
    }

    Display* display_ = nullptr;
    Window root_ = None, window_ = None;
    Atom pidAtom_ = None, stateAtom_ = None, maxVert_ = None, maxHorz_ = None;
    int damageEvent_ = 0, screenWidth_ = 0, screenHeight_ = 0;
    pid_t pid_ = -1;
    double start_ = 0, mapMs_ = -1;
    bool mapSeenLate_ = false, maxState_ = false, trace_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace xwatch
