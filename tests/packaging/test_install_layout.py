"""Installs the built project into a staging folder and checks that every file
lands where a desktop looks for it."""

import os
import subprocess
import sys
import tempfile
import unittest

CMAKE = BUILD = APP_ID = None  # given on the command line


class InstallLayout(unittest.TestCase):
    def setUp(self):
        staging = tempfile.TemporaryDirectory(prefix="lineplot-install-")
        self.addCleanup(staging.cleanup)
        self.prefix = os.path.join(staging.name, "usr")
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", self.prefix],
                       check=True, capture_output=True, text=True, timeout=120)
        self.installed = sorted(
            os.path.relpath(os.path.join(folder, name), self.prefix)
            for folder, _, names in os.walk(self.prefix) for name in names)

    def test_every_file_is_where_a_desktop_expects_it(self):
        expected = [
            "bin/lineplot",
            f"share/applications/{APP_ID}.desktop",
            f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
            *(f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png" for size in (16, 32, 48, 64, 128)),
            f"share/metainfo/{APP_ID}.metainfo.xml",
        ]
        for path in expected:
            self.assertIn(path, self.installed)
        self.assertTrue(os.access(os.path.join(self.prefix, "bin/lineplot"), os.X_OK))

    def test_nothing_lands_outside_bin_and_share(self):
        # Headers, static libraries or test programs here would end up in the package.
        stray = [path for path in self.installed if path.split("/")[0] not in ("bin", "share")]
        self.assertEqual(stray, [])

    def test_the_installed_program_is_a_native_executable(self):
        kind = subprocess.run(["file", "-b", os.path.join(self.prefix, "bin/lineplot")],
                              check=True, capture_output=True, text=True).stdout
        self.assertIn("ELF", kind)


if __name__ == "__main__":
    CMAKE, BUILD, APP_ID = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
