"""The built program on a dark desktop, in a real X window, driven by the
keyboard alone and checked by what the screen shows.

The dark palette reaches the program the way it does on a KDE Plasma desktop:
the session names the desktop (XDG_CURRENT_DESKTOP=KDE, KDE_SESSION_VERSION=5)
and the colour scheme stands in kdeglobals under $XDG_CONFIG_HOME. Qt's own
KDE theme, part of Qt GUI and so of every Qt program, reads it from there on
plain xcb; no platform theme plugin is involved."""

import os
import subprocess
import sys
import unittest

from program_window import first_frame
from xsession import DEADLINE, XSession

PROGRAM = None  # the built program, given on the command line
TITLE = "Построение графика линейной функции"
SHOTS = os.environ.get("LINEPLOT_SCREENSHOTS")  # a folder to keep screenshots in, if set

# Breeze Dark, as Plasma writes it.
WINDOW, VIEW, TEXT = (49, 54, 59), (35, 38, 41), (239, 240, 241)
KDEGLOBALS = f"""[Colors:Button]
BackgroundNormal={WINDOW[0]},{WINDOW[1]},{WINDOW[2]}
ForegroundNormal={TEXT[0]},{TEXT[1]},{TEXT[2]}

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal={VIEW[0]},{VIEW[1]},{VIEW[2]}
ForegroundNormal={TEXT[0]},{TEXT[1]},{TEXT[2]}

[Colors:Window]
BackgroundNormal={WINDOW[0]},{WINDOW[1]},{WINDOW[2]}
ForegroundNormal={TEXT[0]},{TEXT[1]},{TEXT[2]}
"""

# Where the controls sit in the client area, in pixels (twips / 15): left, top, width, height.
LABEL2 = (0, 0, 209, 49)
COMMAND1 = (16, 64, 129, 57)
LABEL3 = (8, 144, 105, 33)
LABEL4 = (8, 184, 105, 33)
TEXT1 = (120, 144, 25, 27)
TEXT2 = (120, 184, 33, 27)
COMMAND2 = (168, 168, 49, 25)
PICTURE1 = (224, 0, 505, 345)
INSIDE = (225, 1)  # the panel's inner top-left corner
# The panel's captions after k = 1, b = 5, inside the panel.
CAPTIONS = {"Y": (256, 0, 25, 17), "X": (480, 144, 25, 17), "0": (248, 152, 25, 17), "-5,0": (158, 184, 41, 17)}
GREEN_CAPTIONS = {"10": (176, 0, 57, 17), "-10": (192, 328, 49, 17), "5": (192, 86, 41, 17)}
GREEN, WHITE = (0, 192, 0), (255, 255, 255)


def luminance(rgb):
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def colours_in(image, box):
    left, top, right, bottom = box
    counts = {}
    for y in range(top, bottom):
        for x in range(left, right):
            pixel = image.pixel(x, y)
            counts[pixel] = counts.get(pixel, 0) + 1
    return counts


def ink(image, box):
    """The text in a box and what is behind it: the background is the commonest
    colour, the text the one seen more than once that stands out most from it;
    and how many pixels stand apart from the background at all."""
    counts = colours_in(image, box)
    background = max(counts, key=counts.get)
    text = max((c for c, n in counts.items() if n > 1), key=lambda c: contrast(c, background))
    drawn = sum(n for c, n in counts.items() if contrast(c, background) >= 1.5)
    return text, background, drawn


class DarkDesktop(unittest.TestCase):
    def setUp(self):
        self.x = XSession().__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)
        config = self.x.env["XDG_CONFIG_HOME"]
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "kdeglobals"), "w", encoding="utf-8") as out:
            out.write(KDEGLOBALS)
        env = dict(self.x.env, XDG_CURRENT_DESKTOP="KDE", KDE_SESSION_VERSION="5")
        self.program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(self.stop_program)
        self.window = self.x.window_of_program(self.program, TITLE)
        self.x.wait_for(lambda: "MAXIMIZED_HORZ" in self.x.property(self.window, "_NET_WM_STATE"),
                        "the window to be maximized")
        self.left, self.top, _, _ = first_frame(
            self.x, self.window, lambda image, left, top: image.pixel(left + 600, top + 500) == WINDOW)

    def stop_program(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait(5)
        self.program.stderr.close()

    def box(self, place, inset=0, origin=(0, 0)):
        left, top, width, height = place
        left += self.left + origin[0]
        top += self.top + origin[1]
        return (left + inset, top + inset, left + width - inset, top + height - inset)

    def shot(self, name, shows=lambda image: True):
        """The screen once it shows what the step waits for (see XSession.screenshot_when)."""
        return self.x.screenshot_when(shows, os.path.join(SHOTS, "dark_" + name + ".png") if SHOTS else None)

    def assert_reads(self, image, what, box):
        text, background, drawn = ink(image, box)
        self.assertGreaterEqual(drawn, 10, f"no text of {what} on the screen")
        self.assertGreaterEqual(contrast(text, background), 4.5,
                                f"{what}: {text} on {background}, {contrast(text, background):.2f}:1")

    def assert_border_shows(self, image, place, what):
        """Every pixel of the box's outermost ring, but for the rounding of its
        corners, stands at least 3:1 against the window just outside it."""
        left, top, right, bottom = self.box(place)
        edges = [((x, top), (x, top - 1)) for x in range(left + 2, right - 2)]
        edges += [((x, bottom - 1), (x, bottom)) for x in range(left + 2, right - 2)]
        edges += [((left, y), (left - 1, y)) for y in range(top + 2, bottom - 2)]
        edges += [((right - 1, y), (right, y)) for y in range(top + 2, bottom - 2)]
        weakest = min(edges, key=lambda pair: contrast(image.pixel(*pair[0]), image.pixel(*pair[1])))
        edge, outside = image.pixel(*weakest[0]), image.pixel(*weakest[1])
        self.assertGreaterEqual(contrast(edge, outside), 3.0,
                                f"the border of {what}: {edge} on {outside} at {weakest[0]}, "
                                f"{contrast(edge, outside):.2f}:1")

    def assert_focus_shows(self, unfocused, focused, place, what):
        """Focusing changes at least a two-pixel ring's worth of pixels inside a
        two-pixel bevel or frame, each by at least 3:1."""
        left, top, right, bottom = self.box(place)
        strong = sum(1 for y in range(top, bottom) for x in range(left, right)
                     if contrast(unfocused.pixel(x, y), focused.pixel(x, y)) >= 3.0)
        width, height = place[2], place[3]
        ring = 4 * (width - 4) + 4 * (height - 4) - 16
        self.assertGreaterEqual(strong, ring * 98 // 100, f"the focus on {what} hardly shows: {strong} of {ring}")

    def test_texts_read_focus_shows_and_keys_work_on_a_dark_desktop(self):
        start = self.shot("start")
        # The palette did reach the program: the window is Breeze Dark's.
        self.assertEqual(start.pixel(self.left + 600, self.top + 500), WINDOW)
        self.assert_reads(start, "the invitation", self.box(LABEL2))
        self.assert_reads(start, "«y=kx+b»", self.box(COMMAND1, inset=4))

        # Enter on the focused «y=kx+b» shows the prompts; the focus stays.
        self.x.key("Return")
        self.x.wait_for(lambda: ink(self.x.screenshot(), self.box(LABEL3, inset=2))[2] > 50, "the prompts")
        entry = self.shot("entry")
        self.assert_reads(entry, "«введите k»", self.box(LABEL3, inset=2))
        self.assert_reads(entry, "«введите b»", self.box(LABEL4, inset=2))

        # Tab takes the focus to the box for k; «y=kx+b» shows it had it.
        self.x.key("Tab")
        self.x.type("1")
        unfocused = self.shot("k_typed", lambda image: colours_in(image, self.box(COMMAND1))
                              != colours_in(start, self.box(COMMAND1)))
        self.assertNotEqual(colours_in(start, self.box(COMMAND1)), colours_in(unfocused, self.box(COMMAND1)))
        self.assert_focus_shows(unfocused, start, COMMAND1, "«y=kx+b»")

        # Into the box for b, and Enter there plots once «ЖМИ!» is offered.
        self.x.key("Tab")
        self.x.type("5")
        self.x.key("Return")
        self.x.wait_for(lambda: self.x.screenshot().pixel(*self.box(PICTURE1)[:2]) != WINDOW, "the panel")
        graph = self.shot("graph")
        self.assert_reads(graph, "k", self.box(TEXT1, inset=3))
        self.assert_reads(graph, "b", self.box(TEXT2, inset=4))
        self.assert_reads(graph, "«ЖМИ!»", self.box(COMMAND2, inset=4))
        self.assert_border_shows(graph, TEXT1, "the box for k")
        self.assert_border_shows(graph, TEXT2, "the box for b")
        for caption, place in CAPTIONS.items():
            self.assert_reads(graph, f"the caption {caption}", self.box(place, origin=INSIDE))
        # The layout's green on its white panel is the same on every desktop
        # (2.5:1, the layout's own colours).
        for caption, place in GREEN_CAPTIONS.items():
            counts = colours_in(graph, self.box(place, origin=INSIDE))
            self.assertEqual(max(counts, key=counts.get), WHITE, caption)
            self.assertGreater(counts.get(GREEN, 0), 10, caption)

        # Tab from the box for b goes round to the panel, which shows the focus.
        self.x.key("Tab")
        panel = self.shot("panel_focused", lambda image: colours_in(image, self.box(PICTURE1))
                          != colours_in(graph, self.box(PICTURE1)))
        self.assert_focus_shows(graph, panel, PICTURE1, "the panel")

        # A number too large: the message box, which Escape closes.
        self.x.key("Tab")
        self.x.key("ctrl+a")
        self.x.type("1e400")
        self.x.key("Return")
        self.x.wait_for(lambda: len(self.x.windows(TITLE)) >= 2, "the message box")
        self.shot("message")
        self.x.key("Escape")
        self.x.wait_for(lambda: len(self.x.windows(TITLE)) == 1, "Escape to close the message box")

        self.x.run("xdotool", "windowactivate", "--sync", str(self.window))
        self.x.key("alt+F4")
        self.assertEqual(self.program.wait(DEADLINE), 0, self.program.stderr.read().decode(errors="replace"))


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
