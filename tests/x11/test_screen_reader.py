"""What a blind pupil hears: the built program in a real X window, driven by
keys alone, with Orca itself reading it. Each step's spoken lines are those
Orca speaks from the step's first key until the next step's; a step goes on
once Orca has said what a pupil waits to hear, as a pupil waits, so that a
slow machine only makes it slower."""

import os
import subprocess
import sys
import unittest

from desktop_bus import DesktopBus, close, Orca, XSession
from form1 import TITLE
from xsession import DEADLINE, SCREEN

PROGRAM = None  # the built program, given on the command line

GRAPH = "Прямая y = 2x + 3 пересекает ось Y в точке 3, ось X в точке -1,5."
NOTE = "Прочитано как 2; «x» — не часть числа."
TOO_LARGE = "Слишком большое число. Введите k и b поменьше."


class HeardByOrca(unittest.TestCase):
    def test_a_pupil_plots_by_keys_and_hears_every_step(self):
        with XSession() as x, DesktopBus(x), Orca(x) as orca:
            steps = []  # each step's name and the number of lines Orca had spoken before it
            heard_up_to = [0]  # the lines of this step that the last wait took

            def step(name, *actions):
                steps.append((name, len(orca.spoken())))
                heard_up_to[0] = steps[-1][1]
                for action in actions:
                    action()

            def keys(*names):
                return lambda: x.key(*names)

            def typed(text):
                return lambda: x.type(text)

            def hears(*texts):
                """Waits for Orca to say each of texts after what the step's
                last wait took. A key that moves the focus waits for it: Orca
                passes over a focus that has gone again by the time it comes
                to it, and then over its return too, as nothing changed."""
                def wait():
                    heard_up_to[0] += len(orca.wait_to_hear(texts, heard_up_to[0], steps[-1][0]))
                return wait

            def hears_row(*cells):
                """Waits for Orca to end this step's lines with a row of the
                table read cell by cell."""
                def row_read():
                    return [line.rstrip(".") for line in orca.spoken(steps[-1][1])][-len(cells):] == list(cells)
                return lambda: x.wait_for(row_read, f"Orca to read {cells} at «{steps[-1][0]}»")

            # Qt's bridge complains on its standard error whenever Orca is slow
            # to answer for a key, so what the program says is shown only
            # when it fails.
            errors = open(os.path.join(x.tmp, "program.err"), "w+", encoding="utf-8", errors="replace")
            self.addCleanup(errors.close)
            program = subprocess.Popen([PROGRAM], env=x.env, stdout=subprocess.DEVNULL, stderr=errors)
            try:
                step("start")
                window = x.window_of_program(program, TITLE)
                x.wait_for(lambda: x.geometry(window)[2] > SCREEN[0] // 2, "the maximized size")
                hears(f"{TITLE} frame", "y=kx+b push button")()
                step("Enter on y=kx+b", keys("Return"), hears("return"))
                step("Tab, k", keys("Tab"), hears("введите k text"), typed("2"), hears("2"))
                step("Tab, b", keys("Tab"), hears("введите b text"), typed("3"), hears("3"))
                step("Enter", keys("Return"), hears(GRAPH))
                step("Tab to the picture", keys("Tab"), hears("График", GRAPH))
                step("Shift+F10 and Down", keys("shift+F10"), keys("Down"),
                     hears("Копировать рисунок"))
                step("Down", keys("Down"), hears("Сохранить рисунок"))
                step("Escape", keys("Escape"), hears("График image", GRAPH))
                # Back on the picture: the keys walk a point along the line.
                step("Home on the picture", keys("Home"), hears("x = 0; y = 3"))
                step("Right", keys("Right"), hears("x = 0,1; y = 3,2"))
                step("Shift+Right, a cell", keys("shift+Right"), hears("x = 1,1; y = 5,2"))
                step("End on the x axis", keys("End"), hears("x = -1,5; y = 0"))
                step("Escape hides the point", keys("Escape"), hears("escape"))
                # Into the box for k, which then reads more than a number.
                step("Tab, k with a letter", keys("Tab"), hears("введите k text"), keys("End"), typed("x"),
                     keys("Return"), hears("Прямая y = 2x + 3"))
                step("away and back", keys("Tab"), hears("ЖМИ! push button"), keys("shift+Tab"),
                     hears("введите k", NOTE))
                step("Tab, Space on ЖМИ!", keys("Tab"), hears("ЖМИ! push button"), keys("space"), hears(GRAPH))
                step("a number too large", keys("Tab"), hears("введите b text"), keys("ctrl+a"), typed("1e400"),
                     keys("Return"), hears("alert", TOO_LARGE))
                step("OK", keys("Return"), hears("введите b text"))
                # Back in the box for b: Ctrl+K compares the next line with this one.
                step("Ctrl+K, b = -1 and Enter", keys("ctrl+k"), keys("ctrl+a"), typed("-1"), keys("Return"),
                     hears("На рисунке 2 прямые: y = 2x + 3 и y = 2x - 1. "
                           "Прямые y = 2x + 3 и y = 2x - 1 параллельны."))
                # The table of values, past the picture; Right goes along a row.
                step("Ctrl+T, Tab twice into the table", keys("ctrl+t"), keys("Tab"), hears("График"),
                     keys("Tab"), hears("Таблица значений", "table with 2 rows 5 columns"))
                # A row read whole: y = 2x + 3 at x = -2 to 2, then y = 2x - 1.
                step("Right in the table", keys("Right"), hears_row("-1", "1", "3", "5", "7"))
                step("Down in the table", keys("Down"), hears_row("-5", "-3", "-1", "1", "3"))
                step("end")
                self.assertIsNone(program.poll(), "the program stopped")
                close(x, window)
                if program.wait(DEADLINE) != 0:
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

        # The focus stayed in the box for b.
        self.assertFalse(any("введите b" in line for line in heard["Enter"]), heard["Enter"])
        # Each row read whole, and nothing after it.
        self.assertEqual([line.rstrip(".") for line in heard["Right in the table"]][-5:], ["-1", "1", "3", "5", "7"])
        self.assertEqual([line.rstrip(".") for line in heard["Down in the table"]][-5:], ["-5", "-3", "-1", "1", "3"])
        # A refusal is told by its alert alone, not by the earlier graph.
        self.assertFalse(any(line.startswith("notification") for line in heard["a number too large"]),
                         heard["a number too large"])

    @staticmethod
    def heard_at_each_step(spoken, steps):
        return {name: spoken[start:end] for (name, start), (_, end) in zip(steps, steps[1:])}


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
