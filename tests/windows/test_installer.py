"""The Windows installer as a school's administrator uses it, in a fresh wine
prefix on a real X display: lineplot-setup.exe /S installs the program under
Program Files with its Start menu entry and its entry in «Программы и
компоненты»; the installed program, driven by the mouse and the keyboard,
draws y = x + 5 where the Linux build draws it and saves it as a PNG through
its file dialog; the uninstaller, also /S, leaves nothing of it behind.

    python3 tests/windows/test_installer.py build-windows/lineplot-setup.exe"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
if __name__ == "__main__" and len(sys.argv) > 1:
    # Form1's geometry, as the Windows build beside the installer wrote it.
    os.environ.setdefault("LINEPLOT_FORM1_GEOMETRY", os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])),
                                                                  "form1", "form1_geometry.json"))

import form1  # noqa: E402
from program_window import INVITATION_BUTTON, navyish, panel_pixels  # noqa: E402
from xsession import DEADLINE, XSession, parse_ppm, stop_program  # noqa: E402

INSTALLER = None  # given on the command line
PROGRAM_NAME = "Построение графика линейной функции"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ru.lineplot.lineplot"
SHOTS = os.environ.get("LINEPLOT_SCREENSHOTS")  # a folder to keep screenshots in, if set


class InstalledOnWindows(unittest.TestCase):
    def setUp(self):
        self.x = XSession().__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)
        self.prefix = tempfile.mkdtemp(prefix="lineplot-wine-")
        self.addCleanup(shutil.rmtree, self.prefix, True)
        self.env = dict(self.x.env, WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("QT_QPA_PLATFORM", None)
        self.addCleanup(self.wine_ends)
        self.wine("wineboot", "-i")
        self.program_files = os.path.join(self.prefix, "drive_c", "Program Files")
        self.installed = os.path.join(self.program_files, "Lineplot")
        self.start_menu = os.path.join(self.prefix, "drive_c", "ProgramData", "Microsoft", "Windows",
                                       "Start Menu", "Programs")

    def wine(self, *args, timeout=300):
        return subprocess.run(list(args), env=self.env, capture_output=True, timeout=timeout)

    def wine_ends(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)

    def registry(self, key):
        """What reg.exe tells of a key; None where there is no such key."""
        done = self.wine("wine", "reg", "query", key, "/reg:64")
        return done.stdout.decode(errors="replace") if done.returncode == 0 else None

    def start_installed(self):
        self.program = subprocess.Popen(["wine", os.path.join(self.installed, "bin", "lineplot.exe")], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(stop_program, self.program)
        self.window = self.x.window_of_program(self.program, form1.TITLE)

        def client_area():
            # The window's first frame in its place: «y=kx+b» in its colour.
            geometry = self.x.geometry(self.window)
            if not geometry or geometry[2] < 800:
                return None
            left, top = geometry[:2]
            image = self.x.screenshot()
            return (left, top) if image.pixel(left + form1.COMMAND1[0], top + form1.COMMAND1[1]) == INVITATION_BUTTON \
                else None
        self.left, self.top = self.x.wait_for(client_area, "the window's first frame, maximized")

    def at(self, point):
        return self.left + point[0], self.top + point[1]

    def panel(self, x_twips, y_twips):
        return (self.left + form1.PANEL_INSIDE[0] + int(x_twips // 15),
                self.top + form1.PANEL_INSIDE[1] + int(y_twips // 15))

    def line_positions(self, pixel_at, origin):
        """The twips of y = x + 5 on the range 10 where the Linux build draws
        it, each with whether a navy pixel is there; pixel_at(x, y) reads the
        picture whose panel's inside starts at origin."""
        found = {}
        for x in range(600, 7200, 600):
            y = 2520 - ((x - 3720) + 1230)
            if 60 <= y <= 5100:
                px, py = origin[0] + int(x // 15), origin[1] + int(y // 15)
                found[(x, y)] = any(navyish(pixel_at(px, py + dy)) for dy in range(-2, 3))
        return found

    def test_installs_draws_saves_and_uninstalls_leaving_nothing(self):
        done = self.wine("wine", INSTALLER, "/S")
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        self.x.wait_for(lambda: os.path.exists(os.path.join(self.installed, "uninstall.exe")), "the installed files")
        for part in ("bin/lineplot.exe", "bin/qt.conf", "bin/fonts/LiberationSans-Regular.ttf",
                     "plugins/platforms/qwindows.dll", "lib/lineplot/printing.dll", "lib/lineplot/sound.dll"):
            self.assertTrue(os.path.exists(os.path.join(self.installed, part)), part)
        self.assertTrue(os.path.exists(os.path.join(self.start_menu, PROGRAM_NAME + ".lnk")),
                        os.listdir(self.start_menu) if os.path.isdir(self.start_menu) else self.start_menu)
        entry = self.registry(UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no entry in «Программы и компоненты»")
        for value in ("DisplayName", "DisplayVersion", "Publisher", "UninstallString", "QuietUninstallString"):
            self.assertIn(value, entry)
        self.assertIn("The lineplot developers", entry)

        self.start_installed()
        self.x.click(*self.at(form1.COMMAND1))
        for box, text in ((form1.TEXT1, "1"), (form1.TEXT2, "5")):
            self.x.click(*self.at(box))
            self.x.key("ctrl+a")
            self.x.type(text)
        before = panel_pixels(self.x.screenshot(), self.left, self.top)
        self.x.click(*self.at(form1.COMMAND2))
        self.x.wait_for(lambda: panel_pixels(self.x.screenshot(), self.left, self.top) != before, "the graph")
        origin = self.panel(0, 0)
        image = self.x.screenshot_when(
            lambda image: all(self.line_positions(image.pixel, origin).values()),
            os.path.join(SHOTS, "windows.png") if SHOTS else None)
        on_screen = self.line_positions(image.pixel, origin)
        self.assertTrue(all(on_screen.values()), f"the line is missing at {[p for p, s in on_screen.items() if not s]}")
        self.assertFalse(navyish(image.pixel(*self.panel(3000, 2520))), "a navy line where there should be none")

        # Ctrl+S, the name typed into the program's file dialog: a PNG of the
        # picture at twice its size, with the line where the screen has it.
        saved = os.path.join(self.prefix, "drive_c", "users", "Public", "y.png")
        self.x.key("ctrl+s")
        dialog = self.x.wait_for(lambda: self.x.windows("Сохранить рисунок"), "the save dialog")[0]
        self.x.wait_until_active(dialog, "the save dialog to take the keys")
        self.x.key("ctrl+a")
        self.x.type(r"C:\users\Public\y.png")
        self.x.key("Return")
        self.x.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, "the saved PNG")
        self.x.wait_for(lambda: dialog not in self.x.windows("Сохранить рисунок"), "the dialog to close")
        converted = subprocess.run(["convert", saved, "-resize", "50%", "ppm:-"], capture_output=True, check=True,
                                   timeout=30).stdout
        picture = parse_ppm(converted)
        in_file = self.line_positions(picture.pixel, (0, 0))
        self.assertTrue(all(in_file.values()), f"the saved line is missing at {[p for p, s in in_file.items() if not s]}")

        # Wine here has no sound device: the line heard gives the program's
        # message, which Return closes, and the program goes on.
        self.x.run("xdotool", "windowactivate", "--sync", str(self.window))
        self.x.key("ctrl+l")
        self.x.wait_for(lambda: len(self.x.windows(form1.TITLE)) == 2, "the message that there is no sound")
        self.x.key("Return")
        self.x.wait_for(lambda: len(self.x.windows(form1.TITLE)) == 1, "the message to close")
        self.assertIsNone(self.program.poll())

        self.x.run("xdotool", "windowactivate", "--sync", str(self.window))
        self.x.key("alt+F4")
        self.assertEqual(self.program.wait(DEADLINE), 0, self.program.stderr.read().decode(errors="replace"))

        done = self.wine("wine", os.path.join(self.installed, "uninstall.exe"), "/S")
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        # The uninstaller runs on from a copy of itself in the temporary folder.
        self.x.wait_for(lambda: not os.path.exists(self.installed), "the program's folder to go")
        self.assertFalse(os.path.exists(os.path.join(self.start_menu, PROGRAM_NAME + ".lnk")))
        self.assertIsNone(self.registry(UNINSTALL_KEY), "the entry in «Программы и компоненты» stays")
        # The wine server writes the registry out as it ends.
        self.wine("wineserver", "-w", timeout=120)
        for hive in ("system.reg", "user.reg"):
            with open(os.path.join(self.prefix, hive), encoding="utf-8", errors="replace") as registry:
                self.assertNotIn("lineplot", registry.read().lower(), hive)


if __name__ == "__main__":
    INSTALLER = os.path.abspath(sys.argv.pop(1))
    unittest.main()
