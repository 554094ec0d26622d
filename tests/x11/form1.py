"""Form1 as the screen shows it at 100 %: its title, and where its controls sit
in the client area, in pixels (twips / 15), for the tests and the scripts that
drive the built program."""

TITLE = "Построение графика линейной функции"

# The centres of the controls a person clicks.
COMMAND1 = (16 + 129 // 2, 64 + 57 // 2)
TEXT1 = (120 + 25 // 2, 144 + 27 // 2)
TEXT2 = (120 + 33 // 2, 184 + 27 // 2)
COMMAND2 = (168 + 49 // 2, 168 + 25 // 2)

# Boxes as left, top, right, bottom.
COMMAND2_BOX = (168, 168, 168 + 49, 168 + 25)
PANEL = (224, 0, 224 + 505, 345)
# The panel's inside, within its one-pixel border: its top-left corner and size.
PANEL_INSIDE = (PANEL[0] + 1, PANEL[1] + 1)
PANEL_INSIDE_SIZE = (PANEL[2] - PANEL[0] - 2, PANEL[3] - PANEL[1] - 2)
