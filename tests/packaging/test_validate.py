"""The menu entry and the software-centre metadata pass their validators, and
they name each other and the icon consistently."""

import configparser
import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

SOURCE = APP_ID = VERSION = None  # the packaging folder, the application id and the version, from the command line
LANG = "{http://www.w3.org/XML/1998/namespace}lang"
TITLE = "Построение графика линейной функции"


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=60)


class Validate(unittest.TestCase):
    def setUp(self):
        self.desktop = os.path.join(SOURCE, f"{APP_ID}.desktop")
        self.metainfo = os.path.join(SOURCE, f"{APP_ID}.metainfo.xml")
        self.icon = os.path.join(SOURCE, f"{APP_ID}.svg")

    def test_desktop_file_validates_without_a_word(self):
        result = run("desktop-file-validate", self.desktop)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_metainfo_validates_without_a_hint_even_a_pedantic_one(self):
        # Pedantic hints too: an id with capitals or a missing release shows
        # only there.
        result = run("appstreamcli", "validate", "--no-net", "--no-color", "--pedantic", self.metainfo)
        output = result.stdout + result.stderr
        self.assertEqual(result.returncode, 0, output)
        complaints = [line for line in output.splitlines() if line.startswith(("E:", "W:", "I:", "P:"))]
        self.assertEqual(complaints, [])

    def test_metainfo_names_this_version_as_its_latest_release(self):
        releases = ET.parse(self.metainfo).getroot().findall("releases/release")
        self.assertTrue(releases)
        self.assertEqual(releases[0].get("version"), VERSION)
        self.assertRegex(releases[0].get("date", ""), r"^\d{4}-\d{2}-\d{2}$")

    def test_desktop_entry_names_the_program_and_its_icon(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.desktop, encoding="utf-8")
        section = entry["Desktop Entry"]
        self.assertEqual(section["Name[ru]"], TITLE)
        self.assertEqual(section["Exec"], "lineplot")
        self.assertEqual(section["Icon"], APP_ID)
        self.assertIn("Education", section["Categories"].split(";"))
        self.assertIn("Math", section["Categories"].split(";"))

    def test_metainfo_points_at_the_desktop_entry_in_both_languages(self):
        root = ET.parse(self.metainfo).getroot()
        self.assertEqual(root.findtext("id"), APP_ID)
        self.assertEqual(root.findtext("launchable"), f"{APP_ID}.desktop")
        names = {name.get(LANG): name.text for name in root.findall("name")}
        self.assertEqual(names.get("ru"), TITLE)
        self.assertIn(None, names)
        paragraphs = root.findall("description/p")
        self.assertTrue(any(p.get(LANG) == "ru" for p in paragraphs))
        self.assertTrue(any(p.get(LANG) is None for p in paragraphs))

    def test_icon_is_a_well_formed_square_svg(self):
        root = ET.parse(self.icon).getroot()
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        _, _, width, height = root.get("viewBox").split()
        self.assertEqual(width, height)

    def test_rendered_icons_have_their_named_sizes(self):
        for size in (16, 32, 48, 64, 128):
            with open(os.path.join(SOURCE, "icons", f"{APP_ID}-{size}.png"), "rb") as png:
                header = png.read(24)
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual((int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")),
                             (size, size))


if __name__ == "__main__":
    SOURCE, APP_ID, VERSION = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
