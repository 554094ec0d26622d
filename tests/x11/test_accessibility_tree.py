"""The tree a screen reader gets through AT-SPI, read with pyatspi from the
built program started as users start it, on an unscaled and on scaled
screens: the window is a frame of its shown controls in Tab order, every node
is named and at its right index, and each control's extents are where the
screen draws it."""

import collections
import contextlib
import os
import subprocess
import sys
import unittest

from desktop_bus import DesktopBus, close, XSession
from form1 import TITLE
from xsession import DEADLINE, SCREEN

PROGRAM = None  # the built program, given on the command line

AT_START = [("push button", "y=kx+b"), ("label", "Хочешь попробовать - жми на кнопку!")]
GRAPH = "Прямая y = 2x + 3 пересекает ось Y в точке 3, ось X в точке -1,5."
WITH_GRAPH = [("image", "График"), ("label", "введите k"), ("text", "введите k"), ("push button", "ЖМИ!"),
              ("label", "введите b"), ("text", "введите b"), ("notification", GRAPH)]
# AT-SPI 2.56 (Debian 13) names the role of a push button "button", where
# 2.46 (Debian 12) names it "push button": the same role, which a screen
# reader tells alike, under the name of the release that first had it.
ROLE_NAMES = {"button": "push button"}


def role_name(node):
    name = node.getRoleName()
    return ROLE_NAMES.get(name, name)


# Controls that fill their whole box with pixels unlike the window's
# background, so that the screen shows where they are.
FILLED = ("push button", "text", "image")


class AccessibilityTree(unittest.TestCase):
    # pyatspi keeps to the first bus it meets, so every scale, and the table
    # of values, runs on one.
    def test_the_tree_on_an_unscaled_and_on_scaled_screens(self):
        with XSession() as x, DesktopBus(x):
            import pyatspi  # the bus is known only now

            for scale in ("1", "1.5", "2"):
                with self.subTest(scale=scale):
                    self.check_at_scale(pyatspi, x, scale)
            with self.subTest("the table of values"):
                self.check_table_of_values(pyatspi, x)

    @contextlib.contextmanager
    def running(self, pyatspi, x, env):
        """The program started as users start it, its window and frame, and
        closed as a user closes it on the way out, so that a sanitized build
        checks its memory."""
        program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = x.window_of_program(program, TITLE)
            x.wait_for(lambda: x.geometry(window)[2] > SCREEN[0] // 2, "the maximized size")
            frame = x.wait_for(lambda: self.frame_of(pyatspi, program.pid), "the program's frame")
            x.wait_for(lambda: self.children(frame) == AT_START, "the controls at the start")
            yield window, frame
            close(x, window)
            self.assertEqual(program.wait(DEADLINE), 0)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait(5)
            x.wait_for(lambda: not x.windows(TITLE), "the window to go")

    def check_at_scale(self, pyatspi, x, scale):
        with self.running(pyatspi, x, dict(x.env, QT_SCALE_FACTOR=scale)) as (window, frame):
            self.check_tree(pyatspi, frame)
            self.check_extents(pyatspi, x, frame, window)
            self.plot_by_keys(x, frame)
            self.check_tree(pyatspi, frame)
            self.check_extents(pyatspi, x, frame, window)

    def check_table_of_values(self, pyatspi, x):
        """The table of values is a table with its headers."""
        with self.running(pyatspi, x, x.env) as (_, frame):
            self.plot_by_keys(x, frame)
            x.key("ctrl+t")
            # Past the picture, in Tab's order, a box named for it holds the table.
            x.wait_for(lambda: (self.children(frame) or [None, None])[1] == ("filler", "Таблица значений"),
                       "the table of values")
            table_node = frame.getChildAtIndex(1).getChildAtIndex(0)
            self.assertEqual((role_name(table_node), table_node.name), ("table", "Таблица значений"))
            table = table_node.queryTable()
            self.assertEqual((table.nRows, table.nColumns), (1, 5))
            self.assertEqual([table.getColumnHeader(c).name for c in range(5)],
                             ["x = -2", "x = -1", "x = 0", "x = 1", "x = 2"])
            self.assertEqual(table.getRowHeader(0).name, "y = 2x + 3")
            self.assertEqual([table.getAccessibleAt(0, c).name for c in range(5)], ["-1", "1", "3", "5", "7"])

    def plot_by_keys(self, x, frame):
        """Enter on «y=kx+b», k = 2 and b = 3 typed, and Enter."""
        x.key("Return")
        x.key("Tab")
        x.type("2")
        x.key("Tab")
        x.type("3")
        x.key("Return")
        x.wait_for(lambda: self.children(frame) == WITH_GRAPH, "the controls with the graph")

    @staticmethod
    def frame_of(pyatspi, pid):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid and app.childCount == 1:
                return app.getChildAtIndex(0)
        return None

    @staticmethod
    def children(frame):
        try:
            return [(role_name(child), child.name) for child in frame]
        except Exception:  # a child that went while it was asked
            return None

    def check_tree(self, pyatspi, frame):
        self.assertEqual(role_name(frame), "frame")
        self.assertEqual(frame.name, TITLE)
        pending = [frame]
        while pending:
            node = pending.pop()
            self.assertTrue(node.name, f"an unnamed {role_name(node)}")
            for index in range(node.childCount):
                child = node.getChildAtIndex(index)
                self.assertEqual(child.getIndexInParent(), index, f"{child.name} is not at its index")
                self.assertEqual(child.parent, node, f"{child.name} names another parent")
                pending.append(child)

    def check_extents(self, pyatspi, x, frame, window):
        image = x.screenshot()
        client = x.geometry(window)
        background = self.most_common_pixel(image, client)
        for child in frame:
            if role_name(child) not in FILLED:
                continue
            extents = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            # What lies beyond the client area is not drawn at all.
            told = (extents.x, extents.y, min(extents.x + extents.width, client[0] + client[2]),
                    min(extents.y + extents.height, client[1] + client[3]))
            drawn = self.drawn_box(image, told, background, client)
            for edge, (a, b) in zip(("left", "top", "right", "bottom"), zip(told, drawn)):
                self.assertLessEqual(abs(a - b), 1, f"{child.name}: extents {told}, drawn at {drawn} ({edge})")

    @staticmethod
    def most_common_pixel(image, client):
        left, top, width, height = client
        counts = collections.Counter(image.pixel(px, py) for px in range(left, left + width, 7)
                                     for py in range(top, top + height, 7))
        return counts.most_common(1)[0][0]

    @staticmethod
    def drawn_box(image, told, background, client):
        """Where the screen draws a control told at a box: along the box's
        middle row and column, from a little outside each edge inwards, the
        first pixel unlike the window's background. A bevel may have such a
        pixel inside, so the search comes from outside, though never from
        outside the window's client area."""
        left, top, right, bottom = told
        client_left, client_top, client_width, client_height = client
        middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
        outside = 4  # less than the room between two controls

        def first_drawn(start, step, along_row):
            position = start
            while position != (middle_x if along_row else middle_y):
                pixel = image.pixel(position, middle_y) if along_row else image.pixel(middle_x, position)
                if pixel != background:
                    return position
                position += step
            return position

        return (first_drawn(max(client_left, left - outside), 1, True),
                first_drawn(max(client_top, top - outside), 1, False),
                first_drawn(min(client_left + client_width, right + outside) - 1, -1, True) + 1,
                first_drawn(min(client_top + client_height, bottom + outside) - 1, -1, False) + 1)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
