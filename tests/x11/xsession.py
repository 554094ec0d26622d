"""A real X display for driving the built program as a person would: Xvfb at
96 dpi with the openbox window manager, xdotool for the mouse and keyboard,
ImageMagick's import for screenshots, tesseract to read text off them, and xclip
for what is on the clipboard."""

import os
import shutil
import subprocess
import tempfile
import time

SCREEN = (1280, 1024)
# How long a wait for something the screen, a window or a service should show
# may take: far more than it ever takes, so that a loaded machine passes too.
DEADLINE = 60.0


class Image:
    """A screenshot as RGB pixels."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def save(self, path):
        subprocess.run(["convert", "ppm:-", path], input=b"P6\n%d %d\n255\n" % (self.width, self.height) + self.data,
                       check=True, timeout=30)

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def count(self, box, colour, tolerance=0):
        """How many pixels inside box (left, top, right, bottom) have the colour."""
        left, top, right, bottom = box
        found = 0
        for y in range(max(0, top), min(self.height, bottom)):
            for x in range(max(0, left), min(self.width, right)):
                if all(abs(a - b) <= tolerance for a, b in zip(self.pixel(x, y), colour)):
                    found += 1
        return found


    def read(self, box, darkness, characters, lines=False):
        """The one line of text inside box as tesseract reads it, blanks left
        out, or with lines each line of it, found by the rows between them
        that hold no ink: darkness(pixel) tells how much of a glyph a pixel
        is, from 0 to 1, and characters are the only ones it may find."""
        if not shutil.which("tesseract"):
            raise RuntimeError("tesseract is not installed")
        left, top, right, bottom = box
        ink = [[max(0.0, min(1.0, darkness(self.pixel(x, y)))) for x in range(left, right)]
               for y in range(top, bottom)]
        if not lines:
            return self._read_line(ink, characters)
        bands = []
        for row, values in enumerate(ink):
            if max(values, default=0) < 0.3:
                continue
            if bands and row - bands[-1][1] <= 1:
                bands[-1][1] = row
            else:
                bands.append([row, row])
        return [self._read_line(ink[max(0, first - 3):last + 4], characters) for first, last in bands]

    @staticmethod
    def _read_line(ink, characters):
        # Glyphs some 13 pixels high read best enlarged smoothly, four times,
        # with a wide white border.
        width, height = len(ink[0]), len(ink)
        pgm = b"P5\n%d %d\n255\n" % (width, height) + bytes(255 - round(255 * v) for row in ink for v in row)
        large = subprocess.run(["convert", "pgm:-", "-filter", "lanczos", "-resize", "400%", "-bordercolor",
                                "white", "-border", "20", "pgm:-"], input=pgm, capture_output=True, check=True,
                               timeout=60).stdout
        done = subprocess.run(["tesseract", "-", "-", "--psm", "7", "-c", f"tessedit_char_whitelist={characters}"],
                              input=large, capture_output=True, check=True, timeout=60)
        return "".join(done.stdout.decode().split())


def parse_ppm(raw):
    # P6, one header line each for the magic, the size and the maximum value.
    parts = raw.split(b"\n", 3)
    assert parts[0] == b"P6", parts[0]
    width, height = map(int, parts[1].split())
    assert parts[2] == b"255"
    return Image(width, height, parts[3][: 3 * width * height])


def stop_program(program):
    """Kills a program a test started that is still running, and closes the
    pipe of its error output."""
    if program.poll() is None:
        program.kill()
        program.wait(5)
    program.stderr.close()


def end_server(process):
    """Asks a server a test started to stop, and kills it when it has not
    within 10 s."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(5)


class XSession:
    def __init__(self, window_manager=True):
        self.window_manager = window_manager

    def __enter__(self):
        for tool in ("Xvfb", "openbox", "xdotool", "xwininfo", "xmessage", "import", "xprop"):
            if not shutil.which(tool):
                raise RuntimeError(f"{tool} is not installed")
        self.tmp = tempfile.mkdtemp(prefix="lineplot-x11-")
        os.chmod(self.tmp, 0o700)  # it is the runtime directory too, which Qt wants private
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-dpi", "96", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=f":{number}", QT_QPA_PLATFORM="xcb", HOME=self.tmp,
                        XDG_RUNTIME_DIR=self.tmp, XDG_CONFIG_HOME=os.path.join(self.tmp, "config"))
        for name in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                     "QT_QPA_OFFSCREEN_NO_GLX"):
            self.env.pop(name, None)
        self.wm = None
        if self.window_manager:
            self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            self.wait_for(lambda: self.root_has("_NET_SUPPORTING_WM_CHECK"), "the window manager")
            self.wait_for(self._window_manager_manages_a_window, "the window manager to manage a window")
        return self

    def _window_manager_manages_a_window(self):
        """Whether the window manager takes a window that a program shows.
        Openbox names itself on the root window before it has started, and a
        window shown meanwhile may never be managed, nor shown; so a probe
        window is shown until one is managed, then closed again."""
        probe = subprocess.Popen(["xmessage", "-name", "lineplot-probe", "-geometry", "+0+0", "probe"], env=self.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # One that is not managed within some seconds was lost: another is shown.
            deadline = time.monotonic() + 5
            while not self.managed_windows() and time.monotonic() < deadline:
                time.sleep(0.05)
            managed = bool(self.managed_windows())
        finally:
            end_server(probe)
        if managed:
            self.wait_for(lambda: not self.managed_windows(), "the probe window to go")
        return managed

    def managed_windows(self):
        """The windows the window manager manages, as it lists them on the root window."""
        listed = self.run("xprop", "-root", "_NET_CLIENT_LIST", check=False).partition("#")[2]
        return [int(w, 16) for w in listed.replace(",", " ").split() if w.startswith("0x")]

    def __exit__(self, *exc):
        for process in filter(None, (self.wm, self.xvfb)):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # --- looking -----------------------------------------------------------

    def run(self, *args, check=True, timeout=30):
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True, check=check,
                              timeout=timeout).stdout

    def root_has(self, atom):
        return "window id #" in self.run("xprop", "-root", atom, check=False)

    @staticmethod
    def wait_for(condition, what, seconds=DEADLINE):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}")

    def window_of_program(self, program, title):
        """The window a program just started shows with title. A program that
        ends first fails the wait at once, with what it said; one that shows
        nothing by the deadline fails it with where its threads stand."""
        def shown():
            if program.poll() is not None:
                said = program.stderr.read().decode(errors="replace") if program.stderr else ""
                raise AssertionError(f"the program ended with {program.returncode} before its window showed:\n{said}")
            return self.windows(title)
        try:
            return self.wait_for(shown, "the program's window")[0]
        except AssertionError:
            if program.poll() is None and shutil.which("gdb"):
                stacks = subprocess.run(["gdb", "-batch", "-p", str(program.pid), "-ex", "thread apply all bt"],
                                        capture_output=True, text=True, timeout=120).stdout
                raise AssertionError(f"the program shows no window; its threads stand at:\n{stacks}") from None
            raise

    def windows(self, title):
        out = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$", check=False)
        return [int(w) for w in out.split()]

    def windows_of_process(self, pid):
        out = self.run("xdotool", "search", "--onlyvisible", "--pid", str(pid), check=False)
        return [int(w) for w in out.split()]

    def window_of_process(self, pid):
        windows = self.windows_of_process(pid)
        return windows[0] if windows else None

    def geometry(self, window):
        """The window's client area on the screen: left, top, width, height; None
        while there is no such window."""
        # xwininfo, because xdotool counts a reparenting window manager's frame twice.
        values = {}
        for line in self.run("xwininfo", "-id", str(window), check=False).splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        if "Width" not in values:
            return None
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def property(self, window, name):
        return self.run("xprop", "-id", str(window), name, check=False)

    def screenshot(self, path=None):
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                             capture_output=True, check=True, timeout=30).stdout
        if path:
            subprocess.run(["convert", "ppm:-", path], input=raw, check=True, timeout=30)
        return parse_ppm(raw)

    def screenshot_when(self, shows, path=None, seconds=DEADLINE):
        """The screen once shows(image) holds: what a step waits for when the
        program draws its answer. When it has not within seconds, the screen
        as it is then, which the test's checks then tell what is wrong with."""
        deadline = time.monotonic() + seconds
        while True:
            image = self.screenshot()
            if shows(image) or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        if path:
            image.save(path)
        return image

    def active_window(self):
        out = self.run("xdotool", "getactivewindow", check=False).strip()
        return int(out) if out.isdigit() else None

    def wait_until_active(self, window, what):
        """Keys go to the window that has the focus; one a modal window has
        not yet taken goes to the window it blocks, which drops it."""
        self.wait_for(lambda: self.active_window() == window, what)

    def clipboard(self, target):
        """What the clipboard's owner gives for target (a MIME type, TARGETS,
        UTF8_STRING), as bytes; None when there is no owner or no such target."""
        if not shutil.which("xclip"):
            raise RuntimeError("xclip is not installed")
        done = subprocess.run(["xclip", "-selection", "clipboard", "-target", target, "-out"], env=self.env,
                              capture_output=True, timeout=30)
        return done.stdout if done.returncode == 0 else None

    # --- acting ------------------------------------------------------------

    def click(self, x, y):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def type(self, text):
        self.run("xdotool", "type", "--delay", "20", "--", text)

    def key(self, *keys):
        self.run("xdotool", "key", "--clearmodifiers", *keys)

    def wheel(self, x, y, button, times=1, holding=None):
        """Turns the wheel over a point: button 4 up, 5 down, 6 left, 7 right;
        holding names a modifier key kept down meanwhile."""
        self.run("xdotool", "mousemove", "--sync", str(x), str(y))
        if holding:
            self.run("xdotool", "keydown", holding)
        self.run("xdotool", "click", "--repeat", str(times), "--delay", "30", str(button))
        if holding:
            self.run("xdotool", "keyup", holding)
