"""The built program's window in a test's X session, for the tests of what it
hands to other programs: started maximized with the test's own services in
its environment, plotted by mouse and keyboard, and closed as its close
button closes it."""

import subprocess

from form1 import COMMAND1, COMMAND2, PANEL_INSIDE, PANEL_INSIDE_SIZE, TEXT1, TEXT2, TITLE
from xsession import DEADLINE, stop_program

INVITATION_BUTTON = (192, 255, 255)  # «y=kx+b» as the layout colours it


def navyish(pixel):
    """The line's navy, or an anti-aliased edge of it on white."""
    red, green, blue = pixel
    return blue - red >= 60 and abs(red - green) <= 16


def first_frame(x, window, shows=lambda image, left, top: image.pixel(left + COMMAND1[0], top + COMMAND1[1])
                == INVITATION_BUTTON):
    """The window's client area, left, top, width and height, once the window
    manager has given the window its place and the program has drawn it
    there: shows(image, left, top) tells, by default by «y=kx+b»."""
    def drawn():
        geometry = x.geometry(window)
        return geometry if geometry and shows(x.screenshot(), *geometry[:2]) else None
    return x.wait_for(drawn, "the window's first frame in its place")


def panel_pixels(image, left, top):
    """The pixels inside the panel of a window whose client area is at left, top."""
    left, top = left + PANEL_INSIDE[0], top + PANEL_INSIDE[1]
    width = PANEL_INSIDE_SIZE[0]
    return b"".join(image.data[3 * ((top + row) * image.width + left):][:3 * width]
                    for row in range(PANEL_INSIDE_SIZE[1]))


class ProgramWindow:
    """A mixin of unittest.TestCase whose setUp has made self.x, an XSession."""

    def start_program(self, program, **env):
        self.program = subprocess.Popen([program], env=dict(self.x.env, **env), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        self.addCleanup(stop_program, self.program)
        self.window = self.x.window_of_program(self.program, TITLE)
        self.x.wait_for(lambda: "MAXIMIZED_HORZ" in self.x.property(self.window, "_NET_WM_STATE"),
                        "the window to be maximized")
        self.left, self.top = first_frame(self.x, self.window)[:2]

    def at(self, point):
        return self.left + point[0], self.top + point[1]

    def plot(self, k, b):
        """Types k and b and presses «ЖМИ!», and waits for the panel to show
        the new graph."""
        self.x.click(*self.at(COMMAND1))
        for box, text in ((TEXT1, k), (TEXT2, b)):
            self.x.click(*self.at(box))
            self.x.key("ctrl+a")
            self.x.type(text)
        before = panel_pixels(self.x.screenshot(), self.left, self.top)
        self.x.click(*self.at(COMMAND2))
        self.x.wait_for(lambda: panel_pixels(self.x.screenshot(), self.left, self.top) != before, "the graph")

    def press_expecting_message(self, key, meanwhile=None):
        """A key that brings a message box over the window, titled as the
        window is, which Return then closes; meanwhile is checked while it
        stands."""
        self.x.key(key)
        self.x.wait_for(lambda: len(self.x.windows(TITLE)) == 2, "the message")
        if meanwhile:
            meanwhile()
        self.x.key("Return")
        self.x.wait_for(lambda: len(self.x.windows(TITLE)) == 1, "the message to close")

    def close_and_expect_clean_exit(self):
        self.x.run("xdotool", "windowactivate", "--sync", str(self.window))
        self.x.key("alt+F4")
        self.assertEqual(self.program.wait(DEADLINE), 0, self.program.stderr.read().decode(errors="replace"))
