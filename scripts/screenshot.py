"""Renders the window after k = 1, b = 5 and «ЖМИ!» to docs/screenshot.png,
then with squared paper and the point (2; 7) held by a click to
docs/screenshot-point.png, then with y = x - 3 and y = -x + 4 compared with
it to docs/screenshot-compare.png, then with the table of values shown,
the preview of the printed sheet to docs/screenshot-preview.png: the built
program in a real X window, driven as a person would."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "x11"))
import form1  # noqa: E402
from xsession import XSession  # noqa: E402

# The part of the maximized window that holds the controls, in pixels.
SHOWN = (760, 360)


def main(program, output, point_output, compare_output, preview_output):
    # The program's build tree holds where its window's controls are.
    form = form1.read(form1.in_build(os.path.dirname(os.path.dirname(program))))
    with XSession() as x:
        app = subprocess.Popen([program], env=x.env)
        try:
            window = x.wait_for(lambda: x.windows(form.TITLE), "the window")[0]
            x.wait_for(lambda: "MAXIMIZED_HORZ" in x.property(window, "_NET_WM_STATE"), "maximizing")
            time.sleep(0.5)
            left, top, _, _ = x.geometry(window)
            for point, text in ((form.COMMAND1, None), (form.TEXT1, "1"), (form.TEXT2, "5"), (form.COMMAND2, None)):
                x.click(left + point[0], top + point[1])
                if text:
                    x.type(text)
            away = (left + 600, top + 500)  # from the controls, so that nothing shows a hover

            def shoot(path, box=(left, top) + SHOWN):
                time.sleep(0.5)
                full = os.path.join(x.tmp, "screen.png")
                x.screenshot(full)
                subprocess.run(["convert", full, "-crop", f"{box[2]}x{box[3]}+{box[0]}+{box[1]}", "+repage",
                                "-strip", path], check=True)

            x.click(*away)
            shoot(output)
            x.key("ctrl+g")
            # x = 2 lies 492 twips, 32,8 pixels, right of the y axis at 3720 twips.
            x.click(left + form.PANEL_INSIDE[0] + 3720 // 15 + 33, top + form.PANEL_INSIDE[1] + 150)
            x.run("xdotool", "mousemove", "--sync", str(away[0]), str(away[1]))
            shoot(point_output)
            # The point and the paper go; Ctrl+K keeps y = x + 5 beside the next lines.
            x.key("Escape")
            x.key("ctrl+g")
            x.key("ctrl+k")
            for k, b in (("1", "-3"), ("-1", "4")):
                for point, text in ((form.TEXT1, k), (form.TEXT2, b)):
                    x.click(left + point[0], top + point[1])
                    x.key("ctrl+a")
                    x.type(text)
                x.click(left + form.COMMAND2[0], top + form.COMMAND2[1])
            x.click(*away)
            shoot(compare_output)
            # «Предварительный просмотр…», the fourth item of the picture's menu.
            x.key("ctrl+t")
            x.run("xdotool", "mousemove", "--sync", str(left + form.PANEL_INSIDE[0] + 40),
                  str(top + form.PANEL_INSIDE[1] + 40), "click", "3")
            time.sleep(0.5)
            x.key("Down", "Down", "Down", "Down", "Return")
            preview = x.wait_for(lambda: x.windows("Просмотр печати: .*"), "the preview")[0]
            time.sleep(1.0)
            shoot(preview_output, x.geometry(preview))
            x.key("Escape")
        finally:
            app.terminate()
            app.wait(10)
    print(output, point_output, compare_output, preview_output)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "app", "lineplot"),
         os.path.join(ROOT, "docs", "screenshot.png"), os.path.join(ROOT, "docs", "screenshot-point.png"),
         os.path.join(ROOT, "docs", "screenshot-compare.png"), os.path.join(ROOT, "docs", "screenshot-preview.png"))
