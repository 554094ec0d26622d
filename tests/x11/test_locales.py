"""The built program under the locales a school's machine may be set to, in a
real X window: its title reads right in the old WM_NAME property, which older
window managers, task bars and xdotool read, as it does in _NET_WM_NAME; and
the window shows the same under LANG=C as under a UTF-8 locale, its numbers
with the decimal comma."""

import os
import subprocess
import sys
import unittest

from form1 import COMMAND1, COMMAND2, PANEL_INSIDE, PANEL_INSIDE_SIZE, TEXT1, TEXT2, TITLE
from xsession import XSession, SCREEN, stop_program

PROGRAM = None  # the built program, given on the command line

# ru_RU.UTF-8 is not installed everywhere; where it is not, the C library
# falls back to C, as for LANG=C.
LOCALES = {
    "LANG=C": {"LANG": "C"},
    "LC_ALL=C": {"LC_ALL": "C", "LANG": "C.UTF-8"},
    "LANG=ru_RU.UTF-8": {"LANG": "ru_RU.UTF-8"},
    "LANG=C.UTF-8": {"LANG": "C.UTF-8"},
}
# What the reading tools are run under, so that they write the title out as UTF-8.
READER_LOCALE = {"LC_ALL": "C.UTF-8"}
NAVY = (0, 0, 128)


class ProgramUnderLocales(unittest.TestCase):
    def setUp(self):
        self.x = XSession().__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)

    def start(self, locale):
        """The program started maximized under the locale, and its window."""
        env = {name: value for name, value in self.x.env.items()
               if not name.startswith(("LANG", "LC_"))}
        program = subprocess.Popen([PROGRAM], env=dict(env, **locale), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        self.addCleanup(stop_program, program)
        window = self.x.wait_for(lambda: self.x.window_of_process(program.pid), "the program's window")
        self.x.wait_for(lambda: "MAXIMIZED_HORZ" in self.x.property(window, "_NET_WM_STATE"),
                        "the window to be maximized")
        self.x.wait_for(lambda: self.x.geometry(window)[2] > SCREEN[0] // 2, "the maximized size")
        return program, window

    def read(self, *command):
        return subprocess.run(list(command), env=dict(self.x.env, **READER_LOCALE), capture_output=True,
                              text=True, timeout=30).stdout.strip()

    def old_title(self, window):
        """WM_NAME as xprop decodes it, STRING or COMPOUND_TEXT alike; None while unset."""
        out = self.read("xprop", "-id", str(window), "-notype", "WM_NAME")
        prefix = "WM_NAME = "
        if not out.startswith(prefix):
            return None
        return out[len(prefix):].strip('"')

    def client_area(self, window):
        left, top, width, height = self.x.geometry(window)
        image = self.x.screenshot()
        return b"".join(image.data[3 * ((top + row) * image.width + left):][:3 * width] for row in range(height))

    def plot(self, window, k, b):
        left, top = self.x.geometry(window)[:2]

        def click(point):
            self.x.click(left + point[0], top + point[1])

        click(COMMAND1)
        for box, text in ((TEXT1, k), (TEXT2, b)):
            click(box)
            self.x.key("ctrl+a")
            self.x.type(text)
        click(COMMAND2)
        inside = (left + PANEL_INSIDE[0], top + PANEL_INSIDE[1],
                  left + PANEL_INSIDE[0] + PANEL_INSIDE_SIZE[0], top + PANEL_INSIDE[1] + PANEL_INSIDE_SIZE[1])
        self.x.wait_for(lambda: self.x.screenshot().count(inside, NAVY, tolerance=16) > 100, "the line on the panel")

    def settled(self, window):
        """The client area once two screenshots in a row show the same."""
        shots = [self.client_area(window)]

        def same_twice():
            shots.append(self.client_area(window))
            return shots[-1] == shots[-2]

        self.x.wait_for(same_twice, "the window to settle")
        return shots[-1]

    def test_the_old_title_reads_right_in_every_locale(self):
        for name, locale in LOCALES.items():
            with self.subTest(name):
                program, window = self.start(locale)
                title = self.x.wait_for(lambda: self.old_title(window), "WM_NAME")
                self.assertEqual(title, TITLE)
                found = self.read("xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$").split()
                self.assertIn(str(window), found, "xdotool does not find the window by its title")
                stop_program(program)

    def test_the_window_shows_the_same_under_lang_c(self):
        program, window = self.start(LOCALES["LANG=C.UTF-8"])
        self.plot(window, "0,5", "2,5")
        expected = self.settled(window)
        stop_program(program)

        program, window = self.start(LOCALES["LANG=C"])
        self.plot(window, "0,5", "2,5")
        self.x.wait_for(lambda: self.client_area(window) == expected,
                        "the window under LANG=C to show what it shows under C.UTF-8")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
