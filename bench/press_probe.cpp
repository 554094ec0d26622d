// Times presses of the program's plot button as a user sees them: from the
// synthetic release of the mouse button (XTest) to the first DAMAGE rectangle
// of the window that touches the panel. It starts the program, waits for its
// first frame, clicks and types its way to the graph, then before every timed
// press types a new intercept, so that every press changes the picture.
//
//   lp_press_probe --command1 X,Y --text1 X,Y --text2 X,Y --command2 X,Y
//                  --panel L,T,W,H [--presses N] [--moves N] [--compared N] [--trace] -- PROGRAM [ARGS...]
//
// Then, with --moves N, it draws y = x/2 and times N moves of the pointer over
// the panel the same way, from the synthetic motion to the first DAMAGE on the
// panel, each move to another step of the line, so that each moves the point
// beside it.
//
// Last, with --compared N, it turns on the comparing of lines with Ctrl+K,
// draws six lines, and times N more presses, each of a new slope and
// intercept, six lines on the panel.
//
// Points are client pixels of the window. Output: one line,
// latencies_ms=A,B,... of the presses whose repaint came, and missed=N; with
// moves, moves_ms=A,B,..., the pixels each painted on the panel as
// moves_px=A,B,..., and moves_missed=N after them; with compared presses,
// compared_ms=A,B,... and compared_missed=N.

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>
#include <string>

#include "x_watch.h"

namespace {

struct Point {
    int x = -1, y = -1;
};

// Long enough for the program to have drawn what an action changed, short
// enough for many presses; no press is timed across it.
constexpr double kQuietMs = 30;

class Mouse {
public:
    explicit Mouse(xwatch::Watch& watch) : watch_(watch), display_(watch.display()) {}

    void moveTo(Point point) {
        int x = 0, y = 0;
        watch_.toRoot(point.x, point.y, x, y);
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XFlush(display_);
    }
    void button(bool down) {
        XTestFakeButtonEvent(display_, 1, down, CurrentTime);
        XFlush(display_);
    }
    void click(Point point) {
        moveTo(point);
        button(true);
        button(false);
        watch_.settle(kQuietMs);
    }
    void key(KeySym symbol, bool down) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), down, CurrentTime);
    }
    // Replaces the text of the box that has the focus.
    void retype(const char* text) {
        key(XK_Control_L, true);
        key(XK_a, true);
        key(XK_a, false);
        key(XK_Control_L, false);
        for (const char* c = text; *c; ++c) {
            const KeySym symbol = *c == '-' ? XK_minus : *c == ',' ? XK_comma : static_cast<KeySym>(*c);
            key(symbol, true);
            key(symbol, false);
        }
        XFlush(display_);
        watch_.settle(kQuietMs);
    }

private:
    xwatch::Watch& watch_;
    Display* display_;
};

struct MoveTimes {
    std::string latencies;
    std::string areas;  // the pixels each move painted on the panel
    int missed = 0;
};

// The pixels painted on the panel from the first DAMAGE of a change until the
// window has been quiet for a while.
long repaintedArea(xwatch::Watch& watch, const xwatch::Rect& panel, long firstArea) {
    long area = firstArea;
    double last = xwatch::nowMs();
    while (xwatch::nowMs() - last < kQuietMs)
        watch.waitFor((kQuietMs - (xwatch::nowMs() - last)) / 1e3, [&](const xwatch::Damage& damage) {
            last = xwatch::nowMs();
            if (damage.rect.intersects(panel)) area += damage.rect.area();
            return false;
        });
    return area;
}

// The pointer sweeps to and fro across the panel's middle row, within the
// drawn line's ends, 7 pixels a move: more than a step of the line at 100 %,
// so that every move shows another point.
MoveTimes timeMoves(xwatch::Watch& watch, Mouse& mouse, const xwatch::Rect& panel, int moves, bool trace) {
    MoveTimes times;
    constexpr int kStride = 7;
    const int first = panel.x + 20, last = panel.x + panel.width - 20;
    const int span = (last - first) / kStride;
    const Point start{first, panel.y + panel.height / 2};
    mouse.moveTo(start);
    watch.settle(kQuietMs);
    for (int n = 1; n <= moves; ++n) {
        // Up the row, then back down it, without standing still at its ends.
        const int lap = n % (2 * span);
        const int along = lap <= span ? lap : 2 * span - lap;
        const Point to{first + along * kStride, start.y};
        const double moved = watch.elapsedMs();
        if (trace) std::fprintf(stderr, "%.3f move to %d\n", moved, to.x);
        mouse.moveTo(to);
        double repainted = -1;
        long firstArea = 0;
        watch.waitFor(2, [&](const xwatch::Damage& damage) {
            if (!damage.rect.intersects(panel)) return false;
            repainted = damage.atMs;
            firstArea = damage.rect.area();
            return true;
        });
        if (repainted < 0) {
            ++times.missed;
            continue;
        }
        if (!times.latencies.empty()) times.latencies += ',', times.areas += ',';
        times.latencies += std::to_string(repainted - moved);
        times.areas += std::to_string(repaintedArea(watch, panel, firstArea));
    }
    return times;
}

[[noreturn]] void usage() {
    std::fprintf(
        stderr,
        "usage: lp_press_probe --command1 X,Y --text1 X,Y --text2 X,Y --command2 X,Y --panel L,T,W,H "
        "[--presses N] [--moves N] [--compared N] [--trace] -- PROGRAM...\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    Point command1, text1, text2, command2;
    xwatch::Rect panel;
    int presses = 200;
    int moves = 0;
    int compared = 0;
    bool trace = false;
    const int first =
        xwatch::parseOptions(argc, argv, trace, [&](const std::string& name, const char* value) {
            auto point = [value](Point& p) { return std::sscanf(value, "%d,%d", &p.x, &p.y) == 2; };
            if (name == "--command1") return point(command1);
            if (name == "--text1") return point(text1);
            if (name == "--text2") return point(text2);
            if (name == "--command2") return point(command2);
            if (name == "--panel")
                return std::sscanf(value, "%d,%d,%d,%d", &panel.x, &panel.y, &panel.width, &panel.height) ==
                       4;
            if (name == "--presses") return (presses = std::atoi(value)) > 0;
            if (name == "--moves") return (moves = std::atoi(value)) >= 0;
            if (name == "--compared") return (compared = std::atoi(value)) >= 0;
            return false;
        });
    if (first < 0 || command1.x < 0 || text1.x < 0 || text2.x < 0 || command2.x < 0 || panel.width <= 0 ||
        presses <= 0)
        usage();

    xwatch::Watch watch;
    watch.trace(trace);
    watch.start(argv + first);
    watch.waitForFirstFrame(20);
    watch.settle(200);

    // The way to the first graph, as a pupil goes: the invitation's button,
    // then k and b, then the plot button.
    Mouse mouse(watch);
    mouse.click(command1);
    mouse.click(text1);
    mouse.retype("1");
    mouse.click(text2);
    mouse.retype("5");
    mouse.click(command2);

    // Each intercept differs from the one before, so each press redraws;
    // lines compared take another slope too, so that they cross.
    const char* intercepts[] = {"-3", "50", "0,5", "700", "-20", "8", "-0,25", "5"};
    const char* slopes[] = {"1", "-2", "0,5", "3", "-0,25", "2", "-1", "0,2"};
    const auto timePresses = [&](int count, bool newSlopes, std::string& latencies, int& missed) {
        for (int n = 0; n < count; ++n) {
            if (newSlopes) {
                mouse.click(text1);
                mouse.retype(slopes[static_cast<std::size_t>(n) % std::size(slopes)]);
            }
            mouse.click(text2);
            mouse.retype(intercepts[static_cast<std::size_t>(n) % std::size(intercepts)]);
            mouse.moveTo(command2);
            mouse.button(true);
            // The pressed look of the button is drawn before the release is timed.
            watch.settle(kQuietMs);
            const double released = watch.elapsedMs();
            if (trace) std::fprintf(stderr, "%.3f release\n", released);
            mouse.button(false);
            double repainted = -1;
            watch.waitFor(2, [&](const xwatch::Damage& damage) {
                if (!damage.rect.intersects(panel)) return false;
                repainted = damage.atMs;
                return true;
            });
            if (repainted < 0) {
                ++missed;
                continue;
            }
            if (!latencies.empty()) latencies += ',';
            latencies += std::to_string(repainted - released);
            watch.settle(kQuietMs);
        }
    };
    std::string latencies;
    int missed = 0;
    timePresses(presses, false, latencies, missed);
    std::printf("latencies_ms=%s missed=%d", latencies.c_str(), missed);
    if (moves > 0) {
        // y = x/2 crosses the whole panel, so that every move of the sweep
        // finds another point on it.
        mouse.click(text1);
        mouse.retype("0,5");
        mouse.click(text2);
        mouse.retype("0");
        mouse.click(command2);
        const MoveTimes timed = timeMoves(watch, mouse, panel, moves, trace);
        std::printf(" moves_ms=%s moves_px=%s moves_missed=%d", timed.latencies.c_str(), timed.areas.c_str(),
                    timed.missed);
    }
    if (compared > 0) {
        // Ctrl+K compares the lines; the first presses fill the panel with
        // six of them, and from then on each press adds one and drops one.
        mouse.key(XK_Control_L, true);
        mouse.key(XK_k, true);
        mouse.key(XK_k, false);
        mouse.key(XK_Control_L, false);
        watch.settle(kQuietMs);
        std::string filling, comparedTimes;
        int fillingMissed = 0, comparedMissed = 0;
        timePresses(6, true, filling, fillingMissed);
        timePresses(compared, true, comparedTimes, comparedMissed);
        std::printf(" compared_ms=%s compared_missed=%d", comparedTimes.c_str(), comparedMissed);
    }
    std::printf("\n");
    return 0;
}
