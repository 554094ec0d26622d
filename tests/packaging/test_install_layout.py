"""Installs the built project into a staging folder and checks that every file
lands where a desktop looks for it."""

import gzip
import os
import re
import subprocess
import sys
import tempfile
import unittest

from project_address import check_one_address_at_the_projects_host

CMAKE = BUILD = APP_ID = None  # given on the command line
LICENSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "LICENSE")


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
            "share/man/man1/lineplot.1.gz",
            "share/doc/lineplot/copyright",
            "share/doc/lineplot/changelog.Debian.gz",
            "share/lintian/overrides/lineplot",
        ]
        for path in expected:
            self.assertIn(path, self.installed)
        self.assertTrue(os.access(os.path.join(self.prefix, "bin/lineplot"), os.X_OK))

    def test_the_modules_lie_where_the_program_looks_for_them(self):
        # The program loads them from its own folder: bin/../lib/[<arch>/]lineplot.
        modules = sorted(path for path in self.installed if path.startswith("lib/"))
        self.assertEqual([os.path.basename(path) for path in modules], ["printing.so", "sound.so"])
        with open(os.path.join(self.prefix, "bin/lineplot"), "rb") as program:
            binary = program.read()
        for module in modules:
            self.assertRegex(module, r"^lib/([a-z0-9_]+-linux-gnu[a-z0-9_]*/)?lineplot/\w+\.so$")
            self.assertTrue(("../" + module).encode() in binary, f"the program does not look for ../{module}")

    def test_nothing_lands_outside_bin_share_and_the_module(self):
        # Headers, static libraries or test programs here would end up in the package.
        stray = [path for path in self.installed if path.split("/")[0] not in ("bin", "share")
                 and not re.fullmatch(r"lib/(.+/)?lineplot/(printing|sound)\.so", path)]
        self.assertEqual(stray, [])

    def test_compressed_documents_carry_no_name_or_time(self):
        # gzip -n: the same bytes on every build, as Debian asks.
        for path in ("share/man/man1/lineplot.1.gz", "share/doc/lineplot/changelog.Debian.gz"):
            with open(os.path.join(self.prefix, path), "rb") as compressed:
                header = compressed.read(10)
            self.assertEqual(header[:2], b"\x1f\x8b", path)
            self.assertEqual(header[3] & 0x08, 0, f"{path} names its source file")
            self.assertEqual(header[4:8], b"\0\0\0\0", f"{path} carries a time")

    def test_the_manual_page_reads_in_russian_with_an_english_summary(self):
        page = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8",
                               os.path.join(self.prefix, "share/man/man1/lineplot.1.gz")],
                              capture_output=True, text=True, timeout=60,
                              env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
        self.assertEqual((page.returncode, page.stderr), (0, ""))
        text = re.sub(".\b", "", page.stdout)  # without the overstrike of bold type
        for heading in ("ИМЯ", "ОПИСАНИЕ", "ENGLISH SUMMARY"):
            self.assertIn(f"\n{heading}\n", text)
        self.assertIn("lineplot - построение графика линейной функции", text)

    def test_the_copyright_file_is_machine_readable_and_holds_the_licence(self):
        with open(os.path.join(self.prefix, "share/doc/lineplot/copyright"), encoding="utf-8") as copyright:
            paragraphs = [p for p in copyright.read().split("\n\n") if p.strip()]
        header = dict(line.split(": ", 1) for line in paragraphs[0].splitlines())
        self.assertEqual(header["Format"], "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        self.assertEqual(header["Upstream-Name"], "lineplot")
        self.assertIn("<", header["Upstream-Contact"])
        files = paragraphs[1].splitlines()
        self.assertIn("Files: *", files)
        self.assertIn("Copyright: 2026 The lineplot developers", files)
        self.assertIn("License: Expat", files)

        licence = paragraphs[2].splitlines()
        self.assertEqual(licence[0], "License: Expat")
        text = "\n".join("" if line == " ." else line[1:] for line in licence[1:])
        with open(LICENSE, encoding="utf-8") as original:
            self.assertTrue(original.read().rstrip().endswith(text), text)

    def test_the_copyright_file_the_changelog_and_the_metainfo_give_the_projects_own_address(self):
        with open(os.path.join(self.prefix, "share/doc/lineplot/copyright"), encoding="utf-8") as copyright:
            contact = re.search(r"^Upstream-Contact: (.*)$", copyright.read(), re.MULTILINE)
        self.assertIsNotNone(contact)
        maintainer = contact.group(1)
        check_one_address_at_the_projects_host(self, APP_ID, maintainer,
                                               os.path.join(self.prefix, f"share/metainfo/{APP_ID}.metainfo.xml"))
        with gzip.open(os.path.join(self.prefix, "share/doc/lineplot/changelog.Debian.gz"), "rt",
                       encoding="utf-8") as changelog:
            self.assertIn(f"\n -- {maintainer}  ", changelog.read())

    def test_the_installed_program_is_a_native_executable(self):
        kind = subprocess.run(["file", "-b", os.path.join(self.prefix, "bin/lineplot")],
                              check=True, capture_output=True, text=True).stdout
        self.assertIn("ELF", kind)


if __name__ == "__main__":
    CMAKE, BUILD, APP_ID = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
