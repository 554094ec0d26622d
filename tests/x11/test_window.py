"""The built program in a real X window, driven like a person with a mouse and
a keyboard, checked by what the screen shows."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from form1 import COMMAND1, COMMAND2, COMMAND2_BOX, PANEL, PANEL_INSIDE, PANEL_INSIDE_SIZE, TEXT1, TEXT2, TITLE
from program_window import INVITATION_BUTTON, first_frame, navyish, panel_pixels
from xsession import DEADLINE, XSession, SCREEN, parse_ppm, stop_program

PROGRAM = None  # the built program, given on the command line
SHOTS = os.environ.get("LINEPLOT_SCREENSHOTS")  # a folder to keep screenshots in, if set

GREEN, BROWN, ORANGE, NAVY = (0, 192, 0), (128, 64, 0), (255, 128, 0), (0, 0, 128)
WHITE, BLACK, BORDER = (255, 255, 255), (0, 0, 0), (128, 128, 128)  # BORDER: the panel's, unfocused
RESTORED = (312, 212)  # the restored client area: 4680 x 3180 twips


def reddish(pixel):
    """The point's red, (160, 0, 0), or an anti-aliased edge of it on white;
    not the brown (128, 64, 0) of the x-intercept."""
    red, green, blue = pixel
    return red - max(green, blue) >= 60 and abs(green - blue) <= 30


def ink_of_text(pixel):
    """How much of a black glyph a pixel is: grey or black, never a colour."""
    red, green, blue = pixel
    if max(pixel) - min(pixel) > 40:
        return 0.0
    return max(0.0, (200 - (red + green + blue) / 3) / 200)


class ProgramInX(unittest.TestCase):
    def setUp(self):
        self.x = XSession().__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)
        self.start_program(self.x.env)

    def start_program(self, env):
        self.program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(stop_program, self.program)
        self.window = self.x.window_of_program(self.program, TITLE)
        self.x.wait_for(lambda: "MAXIMIZED_HORZ" in self.x.property(self.window, "_NET_WM_STATE"),
                        "the window to be maximized")
        self.x.wait_for(lambda: self.x.geometry(self.window)[2] > SCREEN[0] // 2, "the maximized size")
        self.left, self.top, self.width, self.height = first_frame(self.x, self.window)

    def at(self, point):
        return self.left + point[0], self.top + point[1]

    def panel(self, x_twips, y_twips):
        """A point of the panel, from twips to screen pixels."""
        return (self.left + PANEL_INSIDE[0] + int(x_twips // 15), self.top + PANEL_INSIDE[1] + int(y_twips // 15))

    def shot(self, name, shows=lambda image: True):
        """The screen once it shows what the step waits for (see XSession.screenshot_when)."""
        return self.x.screenshot_when(shows, os.path.join(SHOTS, name + ".png") if SHOTS else None)

    def enter(self, point, text):
        self.x.click(*self.at(point))
        self.x.key("ctrl+a")
        self.x.type(text)

    def close_and_expect_clean_exit(self):
        self.x.run("xdotool", "windowactivate", "--sync", str(self.window))
        self.x.key("alt+F4")
        self.assertEqual(self.program.wait(DEADLINE), 0, self.program.stderr.read().decode(errors="replace"))

    def panel_bytes(self, image):
        """The pixels inside the panel, row by row."""
        return panel_pixels(image, self.left, self.top)

    @staticmethod
    def pixels_in(image, box):
        left, top, right, bottom = box
        return [image.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]

    def plot(self, k="1", b="5"):
        """Types k and b and presses «ЖМИ!», and waits for the panel to show the graph."""
        self.x.click(*self.at(COMMAND1))
        self.enter(TEXT1, k)
        self.enter(TEXT2, b)
        before = self.panel_bytes(self.x.screenshot())
        self.x.click(*self.at(COMMAND2))
        self.x.wait_for(lambda: self.panel_bytes(self.x.screenshot()) != before, "the graph")

    def panel_width(self, image, row):
        """The panel's width on the screen, from its left border to its right
        one, along a row of the client area."""
        y = self.top + row
        border = [x for x in range(self.left, self.left + self.width) if image.pixel(x, y) == BORDER]
        return border[-1] - border[0] + 1 if border else 0

    def restore(self):
        """Double-clicks the title bar, as a person restores a maximized window."""
        self.x.run("xdotool", "mousemove", "--sync", str(self.left + self.width // 2), str(self.top - 9),
                   "click", "--repeat", "2", "--delay", "80", "1")
        self.x.wait_for(lambda: self.x.geometry(self.window)[2:] == RESTORED, "the restored size")
        self.left, self.top, self.width, self.height = first_frame(
            self.x, self.window, lambda image, left, top: self.scroll_bars_shown(image, left, top))

    def scroll_bars_shown(self, image, left, top):
        """Whether the restored window shows a scroll bar at its bottom and at
        its right, where the panel would go on."""
        width, height = RESTORED
        return (image.pixel(left + 250, top + height - 5) != WHITE and image.pixel(left + width - 5, top + 100) != WHITE
                and image.pixel(left + 250, top + 100) == WHITE)

    def panel_ends_in_view(self, image):
        """Whether the panel's right and bottom borders are in the client area,
        with the white inside of the panel on their near side."""
        columns = [x for x in range(3, self.width)
                   if sum(image.pixel(*self.at((x, y))) == BORDER for y in range(self.height)) >= 100]
        rows = [y for y in range(3, self.height)
                if sum(image.pixel(*self.at((x, y))) == BORDER for x in range(self.width)) >= 150]
        right = any(image.pixel(*self.at((x - 3, self.height // 2))) == WHITE for x in columns)
        bottom = any(image.pixel(*self.at((self.width // 2, y - 3))) == WHITE for y in rows)
        return right and bottom

    def line_is_at(self, image, x_twips, y_twips):
        x, y = self.panel(x_twips, y_twips)
        return any(navyish(image.pixel(x, y + dy)) for dy in range(-2, 3))

    def move_to_panel(self, x_twips, y_twips):
        self.x.run("xdotool", "mousemove", "--sync", *map(str, self.panel(x_twips, y_twips)))

    def readout(self, image, x_twips, y_twips):
        """The coordinates that the screen shows beside the point's dot at a
        point of the panel, read off it, blanks left out; None without a dot."""
        dot_x, dot_y = self.panel(x_twips, y_twips)
        if not any(reddish(image.pixel(dot_x + dx, dot_y + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            return None
        left, top = self.at(PANEL_INSIDE)
        right, bottom = left + PANEL_INSIDE_SIZE[0], top + PANEL_INSIDE_SIZE[1]
        glyphs = [(x, y) for y in range(max(top, dot_y - 40), min(bottom, dot_y + 40))
                  for x in range(max(left, dot_x - 160), min(right, dot_x + 160))
                  if (x - dot_x) ** 2 + (y - dot_y) ** 2 > 30 and reddish(image.pixel(x, y))]
        if not glyphs:
            return ""
        box = (min(x for x, _ in glyphs) - 4, min(y for _, y in glyphs) - 4,
               max(x for x, _ in glyphs) + 5, max(y for _, y in glyphs) + 5)
        return image.read(box, lambda p: (p[0] - max(p[1], p[2])) / 160, "0123456789(),;-")

    def reads(self, x_twips, y_twips, seen):
        """Whether a screenshot shows the point's dot at a point of the panel with seen beside it."""
        return lambda image: self.readout(image, x_twips, y_twips) == seen

    def red_in_panel(self, image):
        left, top = self.at(PANEL_INSIDE)
        return sum(reddish(image.pixel(x, y)) for y in range(top, top + PANEL_INSIDE_SIZE[1])
                   for x in range(left, left + PANEL_INSIDE_SIZE[0]))

    # ----------------------------------------------------------------------

    def test_opens_maximized_leads_to_the_plot_button_and_closes_cleanly(self):
        self.assertIn("MAXIMIZED_VERT", self.x.property(self.window, "_NET_WM_STATE"))
        self.assertGreater(self.height, SCREEN[1] // 2)
        before = self.shot("invitation")
        command1 = self.at(COMMAND1)
        self.assertEqual(before.pixel(*command1), INVITATION_BUTTON)
        box = tuple(v + o for v, o in zip(COMMAND2_BOX, (self.left, self.top) * 2))
        self.assertEqual(before.count(box, GREEN), 0)

        self.x.click(*command1)
        self.x.click(*self.at(TEXT2))
        self.x.type("5")
        after = self.shot("ready", lambda image: image.count(box, GREEN) > 0.4 * 49 * 25)
        self.assertGreater(after.count(box, GREEN), 0.4 * 49 * 25, "the green button ЖМИ! is not on the screen")
        self.close_and_expect_clean_exit()

    def test_plots_redraws_and_survives_a_number_too_large(self):
        self.x.click(*self.at(COMMAND1))
        self.enter(TEXT1, "1")
        self.enter(TEXT2, "5")
        self.x.click(*self.at(COMMAND2))
        image = self.shot("k1_b5", lambda image: self.line_is_at(image, 600, 2520 - (600 - 3720 + 1230)))
        # y = x + 5 on a range of 10: B = 1230 twips, the line rises to the right.
        for x in range(600, 7200, 600):
            y = 2520 - ((x - 3720) + 1230)
            if 60 <= y <= 5100:
                self.assertTrue(self.line_is_at(image, x, y), f"no navy line at {x}, {y} twips")
        self.assertFalse(self.line_is_at(image, 3000, 2520), "a navy line where there should be none")
        tick_left, tick_y = self.panel(3600, 1290)
        self.assertGreater(image.count((tick_left, tick_y - 2, tick_left + 16, tick_y + 2), GREEN), 20)
        root_x, root_top = self.panel(2490, 2400)
        self.assertGreater(image.count((root_x - 2, root_top, root_x + 2, root_top + 16), BROWN), 20)

        # A new b redraws from the current texts: y = x - 5.
        self.enter(TEXT2, "-5")
        self.x.click(*self.at(COMMAND2))
        image = self.shot("k1_bminus5", lambda image: self.line_is_at(image, 3720 + 1230 + 600, 2520 - 600))
        self.assertTrue(self.line_is_at(image, 3720 + 1230 + 600, 2520 - 600))
        self.assertFalse(self.line_is_at(image, 3720 - 1230 - 600, 2520 + 600))
        root_x, root_top = self.panel(3720 + 1230, 2400)
        self.assertGreater(image.count((root_x - 2, root_top, root_x + 2, root_top + 16), BROWN), 20)

        # A number beyond any range: a message, the program alive, and the same
        # picture drawn halfway to white, for the earlier numbers; the box for k
        # is marked.
        text1 = tuple(v + o for v, o in zip((120, 144, 120 + 25, 144 + 27), (self.left, self.top) * 2))
        self.assertEqual(image.count(text1, ORANGE), 0)
        self.enter(TEXT1, "1e400")
        self.x.click(*self.at(COMMAND2))
        self.x.wait_for(lambda: len(self.x.windows(TITLE)) >= 2, "the message box")
        self.shot("too_large")
        self.x.key("Return")
        self.x.wait_for(lambda: len(self.x.windows(TITLE)) == 1, "the message box to close")
        self.assertIsNone(self.program.poll())
        halfway = bytes((value + 255) // 2 for value in self.panel_bytes(image))

        def faded_and_marked(shot):
            return (shot.count(text1, ORANGE) > 2 * (25 + 27)
                    and all(abs(a - b) <= 1 for a, b in zip(self.panel_bytes(shot), halfway)))
        faded = self.shot("after_message", faded_and_marked)
        self.assertTrue(all(abs(a - b) <= 1 for a, b in zip(self.panel_bytes(faded), halfway)),
                        "the panel is not the earlier picture halfway to white")
        self.assertGreater(faded.count(text1, ORANGE), 2 * (25 + 27), "no orange frame on the box for k")
        self.close_and_expect_clean_exit()

    def test_a_fraction_draws_what_its_decimal_does_and_letters_after_it_mark_the_box(self):
        self.x.click(*self.at(COMMAND1))
        self.enter(TEXT1, "0,5")
        self.enter(TEXT2, "5")
        self.x.click(*self.at(COMMAND2))
        decimal = self.shot("k0,5_b5", lambda image: self.line_is_at(image, 600, 2520 - (0.5 * (600 - 3720) + 1230)))
        # y = 0.5 x + 5 on a range of 10: B = 1230 twips.
        for x in (600, 2400, 6000):
            self.assertTrue(self.line_is_at(decimal, x, 2520 - (0.5 * (x - 3720) + 1230)), f"no navy line at {x}")

        self.enter(TEXT1, "1/2")
        self.x.click(*self.at(COMMAND2))
        # The panel may well not change, so the step waits for what the press
        # does change: the focus leaves the box for k, showing «1/2», for
        # «ЖМИ!», as it did at the press before.
        text1 = tuple(v + o for v, o in zip((120, 144, 120 + 25, 144 + 27), (self.left, self.top) * 2))
        button = tuple(v + o for v, o in zip(COMMAND2_BOX, (self.left, self.top) * 2))
        fraction = self.shot("k1_2_b5", lambda image: self.pixels_in(image, button) == self.pixels_in(decimal, button)
                             and self.pixels_in(image, text1) != self.pixels_in(decimal, text1))
        self.assertEqual(self.panel_bytes(fraction), self.panel_bytes(decimal), "1/2 draws another panel than 0,5")
        self.assertEqual(fraction.count(text1, ORANGE), 0)

        # Something after the fraction: the same graph, and the box is marked.
        self.x.click(*self.at(TEXT1))
        self.x.key("End")
        self.x.type("x")
        self.x.click(*self.at(COMMAND2))
        marked = self.shot("k1_2x_b5", lambda image: image.count(text1, ORANGE) > 2 * (25 + 27))
        self.assertEqual(self.panel_bytes(marked), self.panel_bytes(decimal))
        self.assertGreater(marked.count(text1, ORANGE), 2 * (25 + 27), "no orange frame on the box for k")
        self.close_and_expect_clean_exit()

    def menus(self):
        """The program's windows besides its main window: its popup menus."""
        return [w for w in self.x.windows_of_process(self.program.pid) if w != self.window]

    def test_the_panels_menu_copies_its_picture_as_png(self):
        self.plot()

        # A right click opens the menu where it was made.
        point = self.panel(5400, 3600)
        self.x.run("xdotool", "mousemove", "--sync", str(point[0]), str(point[1]), "click", "3")
        menu = self.x.wait_for(self.menus, "the panel's menu")
        self.assertEqual(len(menu), 1)
        left, top, width, height = self.x.geometry(menu[0])
        self.assertEqual((left, top), point)
        self.shot("menu")
        # «Копировать рисунок» is the first of its ten items, over four separators.
        self.x.click(left + width // 3, top + 12)  # the middle of the first item
        self.x.wait_for(lambda: not self.menus(), "the menu to close")
        self.x.wait_for(lambda: b"image/png" in (self.x.clipboard("TARGETS") or b"").split(), "the copied picture")

        self.assertIn(b"image/png", self.x.clipboard("TARGETS").split())
        png = self.x.clipboard("image/png")
        picture = parse_ppm(subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=png,
                                           capture_output=True, check=True, timeout=30).stdout)
        self.assertEqual((picture.width, picture.height), (2 * (PANEL[2] - PANEL[0]), 2 * (PANEL[3] - PANEL[1])))
        self.assertGreater(picture.count((0, 0, picture.width, picture.height), NAVY), 1500,
                           "no navy line in the copied picture")
        self.assertEqual(self.x.clipboard("UTF8_STRING").decode(),
                         "Прямая y = x + 5 пересекает ось Y в точке 5, ось X в точке -5,0.")

        # The Menu key opens the same menu once, on the panel that has the focus.
        self.x.key("Menu")
        menu = self.x.wait_for(self.menus, "the menu from the Menu key")
        self.assertEqual(len(self.menus()), 1)
        left, top, width, height = self.x.geometry(menu[0])
        panel_left, panel_top = self.at(PANEL[:2])
        panel_right, panel_bottom = self.at(PANEL[2:])
        self.assertTrue(panel_left < left < panel_right and panel_top < top < panel_bottom)
        # Escape closes one menu: a second that the same key opened would stay.
        self.x.key("Escape")
        self.x.wait_for(lambda: not self.menus(), "the menu to close")
        self.close_and_expect_clean_exit()

    def save_with_the_dialog(self, typed):
        """Ctrl+S, then the name typed into the file dialog and Return."""
        self.x.key("ctrl+s")
        dialog = self.x.wait_for(lambda: self.x.windows("Сохранить рисунок"), "the save dialog")[0]
        self.x.wait_until_active(dialog, "the save dialog to take the keys")
        self.x.key("ctrl+a")
        self.x.type(typed)
        self.x.key("Return")
        self.x.wait_for(lambda: dialog not in self.x.windows("Сохранить рисунок"), "the dialog to close")

    def test_a_save_writes_the_chosen_file_alone_and_its_folder_lasts_for_the_run(self):
        home, elsewhere = tempfile.mkdtemp(), tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, home, True)
        self.addCleanup(shutil.rmtree, elsewhere, True)
        env = dict(self.x.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
        self.close_and_expect_clean_exit()

        def everything_under(folder):
            return sorted(os.path.relpath(os.path.join(top, name), folder)
                          for top, folders, files in os.walk(folder) for name in folders + files)

        self.start_program(env)
        self.plot()
        # The whole path names another folder; then a name alone.
        self.save_with_the_dialog(elsewhere + "/first.png")
        self.x.wait_for(lambda: os.path.exists(os.path.join(elsewhere, "first.png")), "the first file")
        self.save_with_the_dialog("second")
        self.x.wait_for(lambda: any(os.path.exists(os.path.join(folder, "second.png")) for folder in (elsewhere, home)),
                        "the second file")
        self.assertEqual(everything_under(elsewhere), ["first.png", "second.png"])
        self.close_and_expect_clean_exit()

        # A new run starts in the home folder, which has no Pictures folder.
        self.start_program(env)
        self.plot()
        self.save_with_the_dialog("third")
        self.x.wait_for(lambda: any(os.path.exists(os.path.join(folder, "third.png")) for folder in (elsewhere, home)),
                        "the third file")
        self.close_and_expect_clean_exit()
        self.assertEqual(everything_under(home), ["third.png"])
        self.assertEqual(everything_under(elsewhere), ["first.png", "second.png"])

    def test_zoom_keys_and_the_wheel_scale_the_panel_on_the_screen(self):
        self.plot()
        steps = [("zoom_100", (), 300, 505), ("zoom_125", ("ctrl+plus", "ctrl+plus"), 375, 505 * 1.25),  # by 110 %
                 ("zoom_back", ("ctrl+0",), 300, 505), ("zoom_wheel", None, 330, 505 * 1.1),
                 ("zoom_minus", ("ctrl+minus",), 300, 505)]
        for name, keys, row, width in steps:
            if keys is None:
                self.x.wheel(*self.panel(4500, 3000), 4, holding="ctrl")  # one notch up: 110 %
            for key in keys or ():
                self.x.key(key)
            shown = self.shot(name, lambda image: abs(self.panel_width(image, row) - width) <= 1)
            self.assertAlmostEqual(self.panel_width(shown, row), width, delta=1, msg=name)
        self.close_and_expect_clean_exit()

    def test_a_restored_window_shows_scroll_bars_that_reach_the_panel(self):
        self.plot()
        self.restore()
        image = self.shot("restored")
        # Where the panel would go on, at the bottom and at the right, the
        # scroll bars are.
        self.assertEqual(image.pixel(*self.at((250, 100))), WHITE)
        for y in range(self.height - 10, self.height):
            self.assertNotEqual(image.pixel(*self.at((250, y))), WHITE, f"no scroll bar at row {y}")
        for x in range(self.width - 10, self.width):
            self.assertNotEqual(image.pixel(*self.at((x, 100))), WHITE, f"no scroll bar at column {x}")
        self.assertFalse(self.panel_ends_in_view(image))

        self.x.wheel(*self.at((150, 100)), 5, times=15)  # down
        self.x.wheel(*self.at((150, 100)), 7, times=25)  # to the right
        image = self.shot("scrolled", self.panel_ends_in_view)
        self.assertTrue(self.panel_ends_in_view(image), "scrolling does not reach the panel's far corner")
        box = (self.left, self.top, self.left + self.width, self.top + self.height)
        self.assertGreater(image.count(box, BLACK), 100, "no axis in view")
        self.assertGreater(image.count(box, GREEN), 10, "no tick of the range's end in view")
        self.close_and_expect_clean_exit()

    def test_a_caption_a_line_ran_through_reads_whole(self):
        # y = 4x + 100 runs through the minus of «-25,0»; y = x + 25 puts the
        # same caption in the same place, 2985 twips from the left, with no
        # line near it. Both must show the same glyphs on the same white.
        self.x.click(*self.at(COMMAND1))
        self.enter(TEXT1, "1")
        self.enter(TEXT2, "25")
        self.x.click(*self.at(COMMAND2))
        left, top = self.panel(2985, 2760)
        box = [(x, y) for y in range(top, top + 17) for x in range(left, left + 41)]
        clear = self.shot("k1_b25", lambda image: sum(image.pixel(*p) == BROWN for p in box) > 20)
        self.enter(TEXT1, "4")
        self.enter(TEXT2, "100")
        self.x.click(*self.at(COMMAND2))
        crossed = self.shot("k4_b100", lambda image: any(navyish(image.pixel(*p)) for p in box))

        glyphs = {p for p in box if clear.pixel(*p) != (255, 255, 255)}
        self.assertGreater(len(glyphs), 60, "no caption where «-25,0» should stand")
        self.assertTrue(any(BROWN == clear.pixel(*p) for p in glyphs), "the caption is not brown")
        # The line does pass through the caption's box, beside the glyphs.
        self.assertTrue(any(navyish(crossed.pixel(*p)) for p in box), "no line through the caption's box")
        around = {(x + dx, y + dy) for x, y in glyphs for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
        for p in sorted(around):
            self.assertEqual(crossed.pixel(*p), clear.pixel(*p), f"the caption differs at {p}")
        self.close_and_expect_clean_exit()


    def test_the_mouse_and_the_keys_put_a_point_on_the_line_and_the_screen_shows_where(self):
        # For y = x + 5 a step of x is 0,1 and 24,6 twips, x from 3720 twips
        # to the right and y from 2520 up.
        self.plot("1", "5")
        bare = self.shot("point_none")
        self.move_to_panel(4215, 150)  # the pointer's y does not count
        self.assertEqual(self.readout(self.shot("point_by_mouse", self.reads(4212, 798, "(2;7)")), 4212, 798), "(2;7)")
        self.move_to_panel(4230, 4000)
        self.assertEqual(self.readout(self.shot("point_moved", self.reads(4236.6, 773.4, "(2,1;7,1)")), 4236.6, 773.4),
                         "(2,1;7,1)")
        self.x.run("xdotool", "mousemove", "--sync", *map(str, self.at(TEXT1)))
        self.assertEqual(self.red_in_panel(self.shot("pointer_gone", lambda image: self.red_in_panel(image) == 0)), 0,
                         "the point stayed")

        # A click holds the point while the mouse goes elsewhere.
        self.x.click(*self.panel(4215, 150))
        self.x.run("xdotool", "mousemove", "--sync", *map(str, self.at(TEXT1)))
        self.assertEqual(self.readout(self.shot("point_held", self.reads(4212, 798, "(2;7)")), 4212, 798), "(2;7)")

        # The click gave the panel the focus: the keys walk the point.
        walk = [("Home", (3720, 1290), "(0;5)"), ("Right", (3744.6, 1265.4), "(0,1;5,1)"),
                ("shift+Right", (3990.6, 1019.4), "(1,1;6,1)"), ("End", (2490, 2520), "(-5;0)")]
        for key, (x_twips, y_twips), seen in walk:
            self.x.key(key)
            shown = self.shot("walk_" + key, self.reads(x_twips, y_twips, seen))
            self.assertEqual(self.readout(shown, x_twips, y_twips), seen, key)
        self.x.key("Escape")
        gone = self.shot("walk_escape", lambda image: self.red_in_panel(image) == 0)
        self.assertEqual(self.red_in_panel(gone), 0, "Escape left the point")
        # Each move painted only what changed, and left nothing behind: within
        # the focus ring the panel is as it was before the first. A piece of
        # the line painted anew on its own may differ from the whole line by a
        # shade of its anti-aliasing, not by a dot or a glyph.
        left, top = self.at(PANEL_INSIDE)
        within = [(x, y) for y in range(top + 3, top + PANEL_INSIDE_SIZE[1] - 3)
                  for x in range(left + 3, left + PANEL_INSIDE_SIZE[0] - 3)]
        changed = [p for p in within
                   if max(abs(a - b) for a, b in zip(gone.pixel(*p), bare.pixel(*p))) > 16]
        self.assertEqual(changed[:10], [], f"{len(changed)} pixels differ")
        self.close_and_expect_clean_exit()


    def test_three_lines_compared_read_off_the_legend_then_cleared(self):
        self.plot("2", "1")
        self.x.key("ctrl+k")
        for k, b in (("2", "-3"), ("-1", "4")):
            self.enter(TEXT1, k)
            self.enter(TEXT2, b)
            self.x.click(*self.at(COMMAND2))
        vermilion = (200, 82, 0)
        left, top = self.at(PANEL_INSIDE)
        panel = (left, top, left + PANEL_INSIDE_SIZE[0], top + PANEL_INSIDE_SIZE[1])
        # The newest line, y = -x + 4, is drawn as always, in navy; the earlier ones in their colours.
        compared = self.shot("compared", lambda image: self.line_is_at(image, 3720 - 2 * 246, 2520 - 6 * 246)
                             and image.count(panel, vermilion, tolerance=30) > 50)
        # The legend stands where it covers the least of the lines: for these,
        # left of the y axis and below the x axis.
        below_left = (left + 2, top + 3000 // 15, left + 3600 // 15, top + PANEL_INSIDE_SIZE[1] - 2)
        rows = compared.read(below_left, ink_of_text, "y=x+-0123456789|", lines=True)
        self.assertEqual(len(rows), 3, rows)
        self.assertEqual(rows[0], "y=2x+1")
        # «∥», which the OCR knows only as bars, between the two parallels.
        self.assertRegex(rows[1], r"^y=2x-3\|+y=2x\+1$")
        self.assertEqual(rows[2], "y=-x+4")
        self.assertGreater(compared.count(panel, vermilion, tolerance=30), 50, "no earlier line in its colour")

        # «Очистить» with Delete on the panel, which a click focuses.
        self.x.click(*self.panel(6900, 300))
        self.x.key("Delete")
        cleared = self.shot("cleared", lambda image: image.count(panel, vermilion, tolerance=30) == 0)
        self.assertEqual(cleared.count(panel, vermilion, tolerance=30), 0, "the earlier lines stayed")
        self.assertEqual(cleared.read(below_left, ink_of_text, "y=x+-0123456789|", lines=True), [])
        self.close_and_expect_clean_exit()


class ProgramWithoutWindowManager(unittest.TestCase):
    def test_starts_sized_to_the_screen(self):
        with XSession(window_manager=False) as x:
            program = subprocess.Popen([PROGRAM], env=x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                window = x.window_of_program(program, TITLE)
                x.wait_for(lambda: x.geometry(window) == (0, 0) + SCREEN, "the window to fill the screen")
                self.assertEqual(x.screenshot_when(lambda image: image.pixel(*COMMAND1) == INVITATION_BUTTON)
                                 .pixel(*COMMAND1), INVITATION_BUTTON)
            finally:
                program.kill()
                program.wait(5)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
