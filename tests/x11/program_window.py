"""The built program's window in a test's X session, for the tests of what it
hands to other programs: started maximized with the test's own services in
its environment, plotted by mouse and keyboard, and closed as its close
button closes it."""

import subprocess
import time

from form1 import COMMAND1, COMMAND2, TEXT1, TEXT2, TITLE
from xsession import stop_program


class ProgramWindow:
    """A mixin of unittest.TestCase whose setUp has made self.x, an XSession."""

    def start_program(self, program, **env):
        self.program = subprocess.Popen([program], env=dict(self.x.env, **env), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        self.addCleanup(stop_program, self.program)
        self.window = self.x.wait_for(lambda: self.x.windows(TITLE), "the program's window")[0]
        self.x.wait_for(lambda: "MAXIMIZED_HORZ" in self.x.property(self.window, "_NET_WM_STATE"),
                        "the window to be maximized")
        time.sleep(0.3)
        self.left, self.top = self.x.geometry(self.window)[:2]

    def at(self, point):
        return self.left + point[0], self.top + point[1]

    def plot(self, k, b):
        self.x.click(*self.at(COMMAND1))
        for box, text in ((TEXT1, k), (TEXT2, b)):
            self.x.click(*self.at(box))
            self.x.key("ctrl+a")
            self.x.type(text)
        self.x.click(*self.at(COMMAND2))
        time.sleep(0.3)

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
        self.assertEqual(self.program.wait(10), 0, self.program.stderr.read().decode(errors="replace"))
