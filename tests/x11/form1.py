"""Form1 as the screen shows it at 100 %: its title, and where its controls sit
in the client area, in pixels, for the tests and the scripts that drive the
built program. They come from the layout table itself, which the build writes
out with the run time's own pixels (form1/form1_geometry.json in the build
tree), so that they cannot drift from what the program shows.

The names below are read on first use from the file that LINEPLOT_FORM1_GEOMETRY
names, as the tests run by CTest have it; a script given a build tree reads
that tree's file with read(in_build(build)) instead."""

import json
import os
from types import SimpleNamespace

VARIABLE = "LINEPLOT_FORM1_GEOMETRY"
NAMES = ("TITLE", "COMMAND1", "TEXT1", "TEXT2", "COMMAND2", "COMMAND2_BOX", "PANEL", "PANEL_INSIDE",
         "PANEL_INSIDE_SIZE")


def in_build(build):
    """Where a build tree keeps Form1's geometry."""
    return os.path.join(build, "form1", "form1_geometry.json")


def read(path):
    """TITLE, COMMAND1, ... from the geometry file at path."""
    try:
        with open(path, encoding="utf-8") as file:
            form = json.load(file)
    except (OSError, ValueError) as error:
        raise RuntimeError(f"cannot read Form1's geometry from {path}: {error}") from error
    controls = {control["name"]: control for control in form["controls"]}

    def rect(name, key="pixels"):
        box = controls[name][key]
        return box["left"], box["top"], box["width"], box["height"]

    # Boxes as left, top, right, bottom.
    def box(name):
        left, top, width, height = rect(name)
        return (left, top, left + width, top + height)

    # The centres of the controls a person clicks.
    def centre(name):
        left, top, width, height = rect(name)
        return (left + width // 2, top + height // 2)

    panel = box("Picture1")
    # The panel's inside, within its border: its top-left corner in the client
    # area and its size.
    inside_left, inside_top, inside_width, inside_height = rect("Picture1", "inside")
    return SimpleNamespace(
        TITLE=form["caption"],
        COMMAND1=centre("Command1"),
        TEXT1=centre("Text1"),
        TEXT2=centre("Text2"),
        COMMAND2=centre("Command2"),
        COMMAND2_BOX=box("Command2"),
        PANEL=panel,
        PANEL_INSIDE=(panel[0] + inside_left, panel[1] + inside_top),
        PANEL_INSIDE_SIZE=(inside_width, inside_height),
    )


_form = None


def __getattr__(name):
    global _form
    if name not in NAMES:
        raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
    if _form is None:
        path = os.environ.get(VARIABLE)
        if not path:
            raise RuntimeError(f"{VARIABLE} is not set; it names Form1's geometry, form1/form1_geometry.json "
                               "in the build tree")
        _form = read(path)
    return getattr(_form, name)
