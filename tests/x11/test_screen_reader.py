"""What a blind pupil hears: the built program in a real X window, driven by
keys alone, with Orca itself reading it. Each step's spoken lines are those
Orca's debug log stamps between the step's first key and the next step's."""

import os
import subprocess
import sys
import time
import unittest

from desktop_bus import DesktopBus, close, Orca, XSession, seconds_since_midnight
from form1 import TITLE
from xsession import SCREEN

PROGRAM = None  # the built program, given on the command line
# Orca speaks an event some tens of milliseconds after it, and far later on a
# busy machine; a step waits this long before the next one starts.
SETTLE = 2.0

GRAPH = "Прямая y = 2x + 3 пересекает ось Y в точке 3, ось X в точке -1,5."
NOTE = "Прочитано как 2; «x» — не часть числа."
TOO_LARGE = "Слишком большое число. Введите k и b поменьше."


class HeardByOrca(unittest.TestCase):
    def test_a_pupil_plots_by_keys_and_hears_every_step(self):
        with XSession() as x, DesktopBus(x), Orca(x) as orca:
            steps = []

            def step(name, *actions):
                steps.append((name, seconds_since_midnight()))
                for action in actions:
                    action()
                time.sleep(SETTLE)

            def keys(*names):
                return lambda: x.key(*names)

            def typed(text):
                return lambda: x.type(text)

            # Qt's bridge complains on its standard error whenever Orca is slow
            # to answer for a key, so what the program says is shown only
            # when it fails.
            errors = open(os.path.join(x.tmp, "program.err"), "w+", encoding="utf-8", errors="replace")
            self.addCleanup(errors.close)
            program = subprocess.Popen([PROGRAM], env=x.env, stdout=subprocess.DEVNULL, stderr=errors)
            try:
                steps.append(("start", seconds_since_midnight()))
                window = x.wait_for(lambda: x.windows(TITLE), "the program's window")[0]
                x.wait_for(lambda: x.geometry(window)[2] > SCREEN[0] // 2, "the maximized size")
                time.sleep(SETTLE)
                step("Enter on y=kx+b", keys("Return"))
                step("Tab, k", keys("Tab"), typed("2"))
                step("Tab, b", keys("Tab"), typed("3"))
                step("Enter", keys("Return"))
                step("Tab to the picture", keys("Tab"))
                step("Shift+F10 and Down", keys("shift+F10"), keys("Down"))
                step("Down", keys("Down"))
                step("Escape", keys("Escape"))
                # Back on the picture: the keys walk a point along the line.
                step("Home on the picture", keys("Home"))
                step("Right", keys("Right"))
                step("Shift+Right, a cell", keys("shift+Right"))
                step("End on the x axis", keys("End"))
                step("Escape hides the point", keys("Escape"))
                # Into the box for k, which then reads more than a number.
                step("Tab, k with a letter", keys("Tab"), keys("End"), typed("x"), keys("Return"))
                step("away and back", keys("Tab"), keys("shift+Tab"))
                step("Tab, Space on ЖМИ!", keys("Tab"), keys("space"))
                step("a number too large", keys("Tab"), keys("ctrl+a"), typed("1e400"), keys("Return"))
                step("OK", keys("Return"))
                # Back in the box for b: Ctrl+K compares the next line with this one.
                step("Ctrl+K, b = -1 and Enter", keys("ctrl+k"), keys("ctrl+a"), typed("-1"), keys("Return"))
                # The table of values, past the picture; Right goes along a row.
                step("Ctrl+T, Tab twice into the table", keys("ctrl+t"), keys("Tab"), keys("Tab"))
                step("Right in the table", keys("Right"))
                step("Down in the table", keys("Down"))
                steps.append(("end", seconds_since_midnight()))
                self.assertIsNone(program.poll(), "the program stopped")
                close(x, window)
                if program.wait(20) != 0:
                    errors.seek(0)
                    said = [line for line in errors if "keyEventError" not in line]
                    self.fail(f"the program exited with {program.returncode}:\n" + "".join(said))
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait(5)
            orca.stop()
            heard = self.heard_at_each_step(orca.spoken(), steps)

        print("What Orca said, step by step:")
        for name, lines in heard.items():
            print(f"  {name}: {lines}")

        def said(name, *texts):
            for text in texts:
                self.assertTrue(any(text in line for line in heard[name]),
                                f"at «{name}» Orca did not say «{text}»: {heard[name]}")

        said("start", TITLE, "y=kx+b push button")
        said("Tab, k", "введите k text")
        said("Tab, b", "введите b text")
        said("Enter", GRAPH)
        # The focus stayed in the box for b.
        self.assertFalse(any("введите b" in line for line in heard["Enter"]), heard["Enter"])
        said("Tab to the picture", "График", GRAPH)
        said("Shift+F10 and Down", "Копировать рисунок")
        said("Down", "Сохранить рисунок")
        said("Home on the picture", "x = 0; y = 3")
        said("Right", "x = 0,1; y = 3,2")
        said("Shift+Right, a cell", "x = 1,1; y = 5,2")
        said("End on the x axis", "x = -1,5; y = 0")
        said("Tab, k with a letter", "Прямая y = 2x + 3")
        said("away and back", "введите k", NOTE)
        said("Tab, Space on ЖМИ!", "ЖМИ! push button", GRAPH)
        said("a number too large", "alert", TOO_LARGE)
        said("Ctrl+T, Tab twice into the table", "Таблица значений", "table with 2 rows 5 columns")
        # A row read whole: y = 2x + 3 at x = -2 to 2, then y = 2x - 1.
        self.assertEqual([line.rstrip(".") for line in heard["Right in the table"]][-5:], ["-1", "1", "3", "5", "7"])
        self.assertEqual([line.rstrip(".") for line in heard["Down in the table"]][-5:], ["-5", "-3", "-1", "1", "3"])
        said("Ctrl+K, b = -1 and Enter", "На рисунке 2 прямые: y = 2x + 3 и y = 2x - 1. "
             "Прямые y = 2x + 3 и y = 2x - 1 параллельны.")
        # A refusal is told by its alert alone, not by the earlier graph.
        self.assertFalse(any(line.startswith("notification") for line in heard["a number too large"]),
                         heard["a number too large"])

    @staticmethod
    def heard_at_each_step(spoken, steps):
        heard = {name: [] for name, _ in steps[:-1]}
        for (name, start), (_, end) in zip(steps, steps[1:]):
            heard[name] = [text for at, text in spoken if start <= at < end]
        return heard


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
