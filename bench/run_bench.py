"""Runs the benchmarks of bench/ side by side and prints one table.

    python3 bench/run_bench.py BUILD_DIR [--startup-pairs N] [--x-presses N] [--x-moves N]
                               [--x-compared N]
                               [--memory-runs N] [--presses N] [--compare-presses N] [--calls N]
                               [--memory-presses N] [--pastes N] [--no-callgrind]
                               [--json PATH]

The program and the baseline are always run in turn, in the order ABBA, so
that the noise of a shared machine falls on both alike. Start-up is timed from
the X server's events by bench/startup_probe.cpp; a press as a user sees it by
bench/press_probe.cpp. Run it under a session bus, as on a desktop
(scripts/bench.sh uses dbus-run-session). Nothing here passes or fails: a goal
missed is reported, and the script still exits 0.
"""

import argparse
import glob
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "x11"))
import form1  # noqa: E402
from xsession import SCREEN, XSession  # noqa: E402

wait_for = XSession.wait_for

STARTUP_GOAL = 0.95
MEMORY_GOAL = 1.05
PASTE_GOAL_S = 0.5


def median(values):
    return statistics.median(values) if values else float("nan")


def quartiles(values):
    """The first quartile, the median and the third quartile."""
    if len(values) < 2:
        return (median(values),) * 3
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q2, q3


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * (len(ordered) - 1) + 0.5))] if ordered else float("nan")


def status_kib(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                fields[key] = int(value.split()[0])
    return fields


# --- start-up ----------------------------------------------------------------

def probe(x, probe_path, program, *extra):
    out = x.run(probe_path, *extra, "--", *program)
    values = dict(item.split("=", 1) for item in out.split())
    return {"map_ms": float(values["map_ms"]), "frame_ms": float(values["frame_ms"]),
            "cpu_ms": float(values["cpu_ms"]), "sys_ms": float(values["sys_ms"]),
            "minflt": int(values["minflt"]), "maxrss_kib": int(values["maxrss_kib"]),
            "size": (int(values["width"]), int(values["height"])), "late": values["late"] == "1"}


def bench_startup(x, probe_path, programs, pairs):
    """Every program once a round, the order reversed every other round
    (ABBA), so that the program and the baseline always run side by side."""
    names = list(programs)
    # Two runs each first, so that caches of files and fonts are warm for all.
    for name in names + names[::-1]:
        probe(x, probe_path, programs[name])
    samples = {name: [] for name in names}
    for i in range(pairs):
        for name in (names if i % 2 == 0 else names[::-1]):
            samples[name].append(probe(x, probe_path, programs[name]))
    return samples


def callgrind_instructions(path):
    with open(path, errors="replace") as data:
        for line in data:
            match = re.match(r"(?:summary|totals):\s+(\d+)", line)
            if match:
                return int(match.group(1))
    return 0


def callgrind_startup(x, probe_path, build, name, program):
    """Instructions from the start to the first whole frame, which do not
    depend on how busy the machine is; leaves BUILD/callgrind.NAME.out for
    callgrind_annotate."""
    for old in glob.glob(os.path.join(build, f"callgrind.{name}.*")):
        os.remove(old)
    pattern = os.path.join(build, f"callgrind.{name}.%p")
    probe(x, probe_path, ["valgrind", "--tool=callgrind", f"--callgrind-out-file={pattern}", program],
          "--timeout", "300")
    # A program that forks leaves a file for each process: the one with the
    # most instructions is the program's.
    files = glob.glob(os.path.join(build, f"callgrind.{name}.*"))
    best = max(files, key=callgrind_instructions)
    target = os.path.join(build, f"callgrind.{name}.out")
    shutil.move(best, target)
    for other in files:
        if other != best and os.path.exists(other):
            os.remove(other)
    return callgrind_instructions(target)


# --- a press as a user sees it -----------------------------------------------

def bench_press_x(x, form, press_probe, program, presses, moves, compared):
    """Presses of ЖМИ!, then moves of the pointer over the panel, both timed
    from the X server's events in one run of the program."""
    point = lambda p: "%d,%d" % p
    panel = form.PANEL
    out = x.run(press_probe, "--command1", point(form.COMMAND1), "--text1", point(form.TEXT1),
                "--text2", point(form.TEXT2), "--command2", point(form.COMMAND2), "--panel",
                "%d,%d,%d,%d" % (panel[0], panel[1], panel[2] - panel[0], panel[3] - panel[1]),
                "--presses", str(presses), "--moves", str(moves), "--compared", str(compared), "--", program,
                timeout=900)
    values = dict(item.split("=", 1) for item in out.split())
    times = lambda key: [float(v) for v in values.get(key, "").split(",") if v]
    return {"latencies_ms": times("latencies_ms"), "missed": int(values["missed"]),
            "moves_ms": times("moves_ms"), "moves_px": times("moves_px"),
            "moves_missed": int(values.get("moves_missed", 0)),
            "compared_ms": times("compared_ms"), "compared_missed": int(values.get("compared_missed", 0)),
            "panel_px": (panel[2] - panel[0]) * (panel[3] - panel[1])}


# --- memory under X ----------------------------------------------------------

def show_and_settle(x, path):
    process = subprocess.Popen([path], env=x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_for(lambda: x.window_of_process(process.pid), "the window")
    wait_for(lambda: (x.geometry(window) or (0, 0, 0, 0))[2] > SCREEN[0] // 2, "the maximized size")
    time.sleep(0.5)  # the first frames after the resize
    return process, window


def stop(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(5)


def navy_pixels(x, panel, left, top):
    image = x.screenshot()
    width, data = image.width, image.data
    found = 0
    for py in range(top + panel[1], top + panel[3]):
        row = 3 * (py * width)
        for px in range(left + panel[0], left + panel[2]):
            r, g, b = data[row + 3 * px: row + 3 * px + 3]
            if b - r >= 60 and abs(r - g) <= 16:
                found += 1
    return found


def memory_of_program(x, form, program):
    process, window = show_and_settle(x, program)
    try:
        shown = status_kib(process.pid)
        left, top, _, _ = x.geometry(window)
        at = lambda point: (left + point[0], top + point[1])
        x.click(*at(form.COMMAND1))
        x.click(*at(form.TEXT1))
        x.type("1")
        x.click(*at(form.TEXT2))
        x.type("5")
        x.click(*at(form.COMMAND2))
        time.sleep(0.5)
        # The line of y = x + 5 crosses the panel: the first graph is on the screen.
        if navy_pixels(x, form.PANEL, left, top) < 200:
            raise RuntimeError("the program did not draw its graph")
        graph = status_kib(process.pid)
        return {"shown": shown, "graph": graph}
    finally:
        stop(process)


def memory_of_baseline(x, baseline):
    process, _ = show_and_settle(x, baseline)
    try:
        return {"shown": status_kib(process.pid)}
    finally:
        stop(process)


def bench_memory_x(x, form, program, baseline, runs):
    samples = {"program": [], "baseline": []}
    for i in range(runs):
        order = ("program", "baseline") if i % 2 == 0 else ("baseline", "program")
        for which in order:
            if which == "program":
                samples[which].append(memory_of_program(x, form, program))
            else:
                samples[which].append(memory_of_baseline(x, baseline))
    return samples


# --- in-process --------------------------------------------------------------

def run_press_bench(path, *args):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QPA_OFFSCREEN_NO_GLX="1")
    env.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="lineplot-bench-"))
    out = subprocess.run([path, *map(str, args)], env=env, capture_output=True, text=True, check=True,
                         timeout=1800).stdout
    results = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] == "result":
            results[parts[1]] = float(parts[2])
    return results


# --- the machine and the table -----------------------------------------------

def machine():
    cpu = "unknown"
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as info:
        total_kib = int(re.search(r"MemTotal:\s+(\d+)", info.read()).group(1))
    qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libqt6widgets6"], capture_output=True,
                        text=True).stdout.strip()
    return {"nproc": os.cpu_count(), "cpu": cpu, "memory_gib": round(total_kib / 1024 / 1024, 1),
            "kernel": platform.release(), "qt": qt, "load": os.getloadavg()}


def row(name, measured, baseline, ratio, goal, met):
    return [name, measured, baseline, ratio, goal, met]


def against_press(name, values_ms, counted, missed, press_ms, goal):
    """A row of events timed under X against the press of one line, whose
    median they may take at most goal times."""
    measured = median(values_ms)
    return row(f"{name}, median / p99 ({len(values_ms)} {counted}, {missed} without a repaint)",
               f"{measured * 1e3:.0f} / {percentile(values_ms, 0.99) * 1e3:.0f} µs",
               f"{press_ms * 1e3:.0f} µs (the press)", f"{measured / press_ms:.3f} x", f"<= {goal} x",
               "met" if measured <= goal * press_ms else "not met")


def print_table(rows):
    header = ["benchmark", "measured", "baseline", "ratio", "goal", "met"]
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    line = lambda r: "| " + " | ".join(str(v).ljust(w) for v, w in zip(r, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--startup-pairs", type=int, default=100,
                        help="rounds of start-ups, each program once a round, in the order ABBA")
    parser.add_argument("--x-presses", type=int, default=200, help="presses timed from the X server's events")
    parser.add_argument("--x-compared", type=int, default=200,
                        help="presses with six lines compared timed from the X server's events")
    parser.add_argument("--x-moves", type=int, default=400,
                        help="moves of the pointer over the panel timed from the X server's events")
    parser.add_argument("--memory-runs", type=int, default=10)
    parser.add_argument("--presses", type=int, default=9000)
    parser.add_argument("--compare-presses", type=int, default=3000,
                        help="presses with one line and with six lines compared, in turn")
    parser.add_argument("--calls", type=int, default=200000)
    parser.add_argument("--memory-presses", type=int, default=100000)
    parser.add_argument("--pastes", type=int, default=10, help="pastes of a million characters, of each kind")
    parser.add_argument("--no-callgrind", action="store_true", help="skip counting the start-up's instructions")
    parser.add_argument("--json")
    options = parser.parse_args()

    build = os.path.abspath(options.build)
    bench = os.path.join(build, "bench")
    program = os.path.join(build, "app", "lineplot")
    baseline = os.path.join(bench, "lp_baseline_window")
    programs = {"program": [program], "baseline": [baseline],
                "floor_xcb": [os.path.join(bench, "lp_floor_xcb")],
                "floor_raster": [os.path.join(bench, "lp_floor_raster")]}
    probe_path = os.path.join(bench, "lp_startup_probe")
    press_probe = os.path.join(bench, "lp_press_probe")
    press_bench = os.path.join(bench, "lp_press_bench")
    # Where the program's controls are, as this build lays them out; read
    # first, so that a build without it fails before the long start-ups.
    form = form1.read(form1.in_build(build))

    report = {"machine": machine()}
    m = report["machine"]
    bus = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
    report["session_bus"] = bool(bus)
    print(f"machine: {m['nproc']} cores, {m['cpu']}, {m['memory_gib']} GiB, Linux {m['kernel']}, Qt {m['qt']}, "
          f"load {m['load'][0]:.2f} {m['load'][1]:.2f} {m['load'][2]:.2f}", flush=True)
    if not bus:
        print("warning: no session bus; every Qt program then looks for one at start-up", file=sys.stderr)

    with XSession() as x:
        print(f"start-up: {options.startup_pairs} rounds of {', '.join(programs)} ...", flush=True)
        report["startup"] = bench_startup(x, probe_path, programs, options.startup_pairs)
        # The program's first frame, to compare two builds' pixels with cmp.
        frame = os.path.join(build, "first-frame.ppm")
        x.run(probe_path, "--capture", frame, "--", program)
        print(f"the program's first frame: {frame}", flush=True)
        if shutil.which("valgrind") and not options.no_callgrind:
            print("start-up under callgrind ...", flush=True)
            report["callgrind"] = {name: callgrind_startup(x, probe_path, build, name, programs[name][0])
                                   for name in ("program", "baseline")}
        print(f"press under X: {options.x_presses} presses, {options.x_moves} pointer moves, "
              f"{options.x_compared} presses with lines compared ...", flush=True)
        report["press_x"] = bench_press_x(x, form, press_probe, program, options.x_presses, options.x_moves,
                                          options.x_compared)
        print(f"memory under X: {options.memory_runs} runs each ...", flush=True)
        report["memory_x"] = bench_memory_x(x, form, program, baseline, options.memory_runs)
    print(f"press in-process: {options.presses} presses ...", flush=True)
    report["press"] = run_press_bench(press_bench, "press", options.presses)
    print(f"press with lines compared: {options.compare_presses} presses each ...", flush=True)
    report["compare"] = run_press_bench(press_bench, "compare", options.compare_presses)
    print(f"computeGraph: {options.calls} calls ...", flush=True)
    report["compute"] = run_press_bench(press_bench, "compute", options.calls)
    print(f"memory in-process: {options.memory_presses} presses ...", flush=True)
    report["memory"] = run_press_bench(press_bench, "memory", options.memory_presses)
    print(f"paste in-process: {options.pastes} pastes of each kind ...", flush=True)
    report["paste"] = run_press_bench(press_bench, "paste", options.pastes)
    report["load_at_end"] = os.getloadavg()

    rows = []
    s = report["startup"]
    rounds = len(s["baseline"])

    def ratios(name, key):
        return [a[key] / b[key] for a, b in zip(s[name], s["baseline"])]

    q1, ratio, q3 = quartiles(ratios("program", "frame_ms"))
    p = median([r["frame_ms"] for r in s["program"]])
    b = median([r["frame_ms"] for r in s["baseline"]])
    rows.append(row(f"start-up to the first whole frame: median of {rounds} paired ratios (IQR)",
                    f"{p:.1f} ms", f"{b:.1f} ms", f"{ratio:.3f} x ({q1:.3f}-{q3:.3f})", f"<= {STARTUP_GOAL:.2f} x",
                    "met" if ratio <= STARTUP_GOAL else "not met"))
    rows.append(row("  the same, ratio of the medians", "", "", f"{p / b:.3f} x", "-", "-"))
    q1, ratio, q3 = quartiles(ratios("program", "map_ms"))
    p = median([r["map_ms"] for r in s["program"]])
    b = median([r["map_ms"] for r in s["baseline"]])
    rows.append(row("start-up to the window's map, median paired ratio (IQR)", f"{p:.1f} ms", f"{b:.1f} ms",
                    f"{ratio:.3f} x ({q1:.3f}-{q3:.3f})", "-", "-"))
    for name, what in (("floor_xcb", "floor: a raw xcb window, one line and one text"),
                       ("floor_raster", "floor: a Qt Gui QRasterWindow, one line and one text")):
        q1, ratio, q3 = quartiles(ratios(name, "frame_ms"))
        f = median([r["frame_ms"] for r in s[name]])
        rows.append(row(f"{what}, to its first whole frame", f"{f:.1f} ms", "", f"{ratio:.3f} x ({q1:.3f}-{q3:.3f})",
                        "-", "-"))
    q1, ratio, q3 = quartiles(ratios("program", "cpu_ms"))
    p = median([r["cpu_ms"] for r in s["program"]])
    b = median([r["cpu_ms"] for r in s["baseline"]])
    rows.append(row("processor time up to the first frame, median paired ratio (IQR)", f"{p:.1f} ms", f"{b:.1f} ms",
                    f"{ratio:.3f} x ({q1:.3f}-{q3:.3f})", "-", "-"))
    p = median([r["sys_ms"] for r in s["program"]])
    b = median([r["sys_ms"] for r in s["baseline"]])
    rows.append(row("  of which in the kernel, median", f"{p:.1f} ms", f"{b:.1f} ms", f"{p / b:.3f} x", "-", "-"))
    p = median([r["minflt"] for r in s["program"]])
    b = median([r["minflt"] for r in s["baseline"]])
    rows.append(row("page faults up to the first frame, median", f"{p:.0f}", f"{b:.0f}", f"{p / b:.3f} x", "-", "-"))
    p = median([r["maxrss_kib"] for r in s["program"]])
    b = median([r["maxrss_kib"] for r in s["baseline"]])
    rows.append(row("peak memory at the first frame, median", f"{p / 1024:.1f} MiB", f"{b / 1024:.1f} MiB",
                    f"{p / b:.3f} x", f"<= {MEMORY_GOAL:.2f} x", "met" if p / b <= MEMORY_GOAL else "not met"))
    late = sum(r["late"] for name in s for r in s[name])
    if late:
        print(f"warning: {late} windows were mapped before the probe could watch them", file=sys.stderr)

    if "callgrind" in report:
        p, b = report["callgrind"]["program"], report["callgrind"]["baseline"]
        rows.append(row("instructions up to the first frame (callgrind, one run)", f"{p / 1e6:.1f} M",
                        f"{b / 1e6:.1f} M", f"{p / b:.3f} x", "-", "-"))

    px = report["press_x"]
    rows.append(row(f"press of ЖМИ! under X, release to the panel's DAMAGE, median / p99 "
                    f"({len(px['latencies_ms'])} presses, {px['missed']} without a repaint)",
                    f"{median(px['latencies_ms']) * 1e3:.0f} / {percentile(px['latencies_ms'], 0.99) * 1e3:.0f} µs",
                    "", "", "-", "-"))
    pressed = median(px["latencies_ms"]) if px["latencies_ms"] else 0
    if px["moves_ms"] and pressed:
        rows.append(against_press("pointer move over the panel under X, motion to the panel's DAMAGE",
                                  px["moves_ms"], "moves", px["moves_missed"], pressed, 1))
        rows.append(row("  pixels a move paints on the panel, median / max",
                        f"{median(px['moves_px']):.0f} / {max(px['moves_px']):.0f} px",
                        f"{px['panel_px']} px (the panel)", f"{median(px['moves_px']) / px['panel_px']:.3f} x", "-",
                        "-"))
    r = report["press"]
    rows.append(row("press of ЖМИ! in-process, handler + panel repaint, median / p99",
                    f"{r['press.panel_repaint_us.median']:.0f} / {r['press.panel_repaint_us.p99']:.0f} µs",
                    "", "", "-", "-"))
    rows.append(row("press of ЖМИ! in-process + whole-window repaint, median / p99",
                    f"{r['press.window_repaint_us.median']:.0f} / {r['press.window_repaint_us.p99']:.0f} µs",
                    "", "", "-", "-"))
    rows.append(row("  of which the handler alone / the panel repaint alone, median",
                    f"{r['press.handler_only_us.median']:.0f} / {r['press.panel_repaint_only_us.median']:.0f} µs",
                    "", "", "-", "-"))
    if px["compared_ms"] and pressed:
        rows.append(against_press("press of ЖМИ! with six lines compared under X, release to DAMAGE",
                                  px["compared_ms"], "presses", px["compared_missed"], pressed, 2))
    c = report["compare"]
    one, six = c["compare.one_line_us.median"], c["compare.six_lines_us.median"]
    rows.append(row("press of ЖМИ! with six lines compared vs one line, in-process + panel repaint, median",
                    f"{six:.0f} µs", f"{one:.0f} µs", f"{six / one:.3f} x", "<= 2 x",
                    "met" if six <= 2 * one else "not met"))
    rows.append(row("press of a number too large (message box, closed at once), median",
                    f"{r['press.overflow_with_message_box_us.median']:.0f} µs", "", "", "-", "-"))
    c = report["compute"]
    rows.append(row("plot::computeGraph alone, median / p99",
                    f"{c['compute.per_call_ns.median']:.0f} / {c['compute.per_call_ns.p99']:.0f} ns",
                    "", "", "-", "-"))

    p = report["paste"]
    for kind, what in (("number", "one number"), ("words", "a number and words")):
        for step, goal in (("paste", "a paste of a million characters (%s) with Ctrl+V, median / max"),
                           ("press", "  the press of ЖМИ! after it, median / max")):
            median_s = p[f"paste.{kind}_1m_{step}_us.median"] / 1e6
            max_s = p[f"paste.{kind}_1m_{step}_us.max"] / 1e6
            rows.append(row(goal % what if "%s" in goal else goal, f"{median_s:.3f} / {max_s:.3f} s", "", "",
                            f"< {PASTE_GOAL_S} s", "met" if max_s < PASTE_GOAL_S else "not met"))
        rows.append(row("  any repaint of the box holding it, median",
                        f"{p[f'paste.{kind}_1m_box_repaint_us.median'] / 1e6:.3f} s", "", "", "-", "-"))
    rows.append(row("a paste of ten million characters, refused, median",
                    f"{p['paste.refused_10m_paste_us.median'] / 1e3:.1f} ms", "", "", "-", "-"))
    rows.append(row("  peak memory (VmHWM) of the pastes' process", f"{p['paste.hwm_kib'] / 1024:.1f} MiB", "", "",
                    "-", "-"))

    mx = report["memory_x"]
    for field, what in (("VmHWM", "peak"), ("VmRSS", "resident")):
        p = median([r["graph"][field] for r in mx["program"]])
        b = median([r["shown"][field] for r in mx["baseline"]])
        rows.append(row(f"{what} memory ({field}) under X: program after its first graph vs baseline shown",
                        f"{p / 1024:.1f} MiB", f"{b / 1024:.1f} MiB", f"{p / b:.3f} x", "-", "-"))
    p = median([r["shown"]["VmHWM"] for r in mx["program"]])
    b = median([r["shown"]["VmHWM"] for r in mx["baseline"]])
    rows.append(row("peak memory (VmHWM) under X, both only shown", f"{p / 1024:.1f} MiB", f"{b / 1024:.1f} MiB",
                    f"{p / b:.3f} x", f"<= {MEMORY_GOAL:.2f} x", "met" if p / b <= MEMORY_GOAL else "not met"))

    mem = report["memory"]
    last = options.memory_presses
    for field, what in (("rss", "VmRSS"), ("hwm", "VmHWM")):
        before = mem[f"memory.after_100.{field}_kib"]
        after = mem[f"memory.after_{last}.{field}_kib"]
        delta = after - before
        rows.append(row(f"in-process {what} after 100 vs after {last:,} presses",
                        f"{after / 1024:.2f} MiB", f"{before / 1024:.2f} MiB", f"{delta:+.0f} KiB",
                        "within 1 MiB", "met" if abs(delta) <= 1024 else "not met"))

    print()
    end = report["load_at_end"]
    print(f"session bus: {'yes' if bus else 'no'}; load at the start {m['load'][0]:.2f}, at the end {end[0]:.2f}")
    print_table(rows)
    report["table"] = rows
    if options.json:
        with open(options.json, "w") as out:
            json.dump(report, out, indent=1, ensure_ascii=False)
        print(f"\nall figures: {options.json}")


if __name__ == "__main__":
    main()
