"""Builds the Debian package, installs it on this machine with apt-get, starts
the installed program in a real X window, then removes the package again and
checks that nothing of it is left. It changes the system, so it needs root."""

import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from form1 import TITLE  # noqa: E402
from project_address import check_one_address_at_the_projects_host  # noqa: E402
from xsession import XSession  # noqa: E402

CPACK = BUILD = APP_ID = None  # given on the command line
PACKAGE = "lineplot"
SKIP = 77
NAVY = (0, 0, 128)
APT = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=300"]
APT_ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive")


def run(*args, check=True, timeout=600, env=None):
    result = subprocess.run(list(args), capture_output=True, text=True, timeout=timeout, env=env)
    if check and result.returncode != 0:
        raise AssertionError(f"{' '.join(args)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result


def installed():
    status = run("dpkg-query", "-W", "-f=${Status}", PACKAGE, check=False)
    return status.returncode == 0 and "ok installed" in status.stdout


def known():
    return run("dpkg-query", "-W", PACKAGE, check=False).returncode == 0


def icon_pixels(xprop_output):
    """The pixels of every image in a _NET_WM_ICON property as (size, [(r, g, b, a)])."""
    values = [int(v) for v in xprop_output.partition("=")[2].replace(",", " ").split()]
    images = []
    while len(values) >= 2:
        width, height = values[0], values[1]
        argb = values[2:2 + width * height]
        values = values[2 + width * height:]
        images.append(((width, height), [((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24) for p in argb]))
    return images


class DebianPackage(unittest.TestCase):
    def test_installs_starts_with_its_icon_and_goes_away_without_a_trace(self):
        work = tempfile.mkdtemp(prefix="lineplot-deb-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        # apt-get reads local packages as its own unprivileged user.
        os.chmod(work, 0o755)

        run(CPACK, "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", work)
        debs = [name for name in os.listdir(work) if name.startswith(PACKAGE + "_") and name.endswith(".deb")]
        self.assertEqual(len(debs), 1, os.listdir(work))
        deb = os.path.join(work, debs[0])

        fields = run("dpkg-deb", "-f", deb, "Package", "Depends", "Recommends").stdout
        print(fields, end="")
        self.assertIn(f"Package: {PACKAGE}", fields)
        for dependency in ("fonts-liberation2", "qt6-qpa-plugins", "libqt6widgets6", "libc6"):
            self.assertIn(dependency, fields)
        # Qt's Russian texts for the file dialog.
        self.assertIn("Recommends: qt6-translations-l10n", fields)

        self.lintian_finds_no_error_or_warning(deb)
        self.maintainer_is_one_address(deb, work)

        self.addCleanup(self.remove)
        run(*APT, "install", "--no-install-recommends", deb, env=APT_ENV)
        self.assertTrue(installed())
        files = [path for path in run("dpkg", "-L", PACKAGE).stdout.splitlines() if os.path.isfile(path)]
        for path in ("/usr/bin/lineplot", "/usr/share/man/man1/lineplot.1.gz",
                     f"/usr/share/doc/{PACKAGE}/copyright", f"/usr/share/doc/{PACKAGE}/changelog.Debian.gz",
                     f"/usr/share/applications/{APP_ID}.desktop",
                     f"/usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
                     f"/usr/share/icons/hicolor/16x16/apps/{APP_ID}.png",
                     f"/usr/share/metainfo/{APP_ID}.metainfo.xml"):
            self.assertIn(path, files)
        # The modules, where the program looks for them, and what they need.
        modules = sorted(path for path in files if path.startswith("/usr/lib/") and "/lineplot/" in path)
        self.assertEqual([os.path.basename(path) for path in modules], ["printing.so", "sound.so"], files)
        self.assertIn("libqt6printsupport6", fields)
        self.assertIn("libqt6multimedia6", fields)
        self.installed_program_is_hardened(modules)

        self.start_and_close_the_installed_program()

        self.remove()
        self.assertFalse(known())
        self.assertNotEqual(run("dpkg", "-L", PACKAGE, check=False).returncode, 0)
        self.assertEqual([path for path in files if os.path.lexists(path)], [])

    def lintian_finds_no_error_or_warning(self, deb):
        # The hints are shown too, so that the log tells what lintian thought;
        # only errors and warnings fail.
        result = run("lintian", "--fail-on", "error,warning", "--display-info", "--pedantic", deb, check=False)
        print(result.stdout + result.stderr, end="")
        tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(tags, [])
        self.assertEqual(result.returncode, 0)

    def maintainer_is_one_address(self, deb, work):
        maintainer = run("dpkg-deb", "-f", deb, "Maintainer").stdout.strip()  # one field: its value alone
        files = os.path.join(work, "files")
        run("dpkg-deb", "-x", deb, files)
        metainfo = os.path.join(files, "usr", "share", "metainfo", f"{APP_ID}.metainfo.xml")
        check_one_address_at_the_projects_host(self, APP_ID, maintainer, metainfo)
        doc = os.path.join(files, "usr", "share", "doc", PACKAGE)
        with open(os.path.join(doc, "copyright"), encoding="utf-8") as copyright:
            self.assertIn(f"Upstream-Contact: {maintainer}\n", copyright.read())
        with gzip.open(os.path.join(doc, "changelog.Debian.gz"), "rt", encoding="utf-8") as changelog:
            self.assertIn(f"\n -- {maintainer}  ", changelog.read())

    def installed_program_is_hardened(self, modules):
        # Debian 12's build flags have no control-flow protection yet. The
        # program is built with FORTIFY, but calls no C library function on a
        # buffer whose size the compiler knows, so hardening-check finds no
        # protected call to tell it by.
        result = run("hardening-check", "--nocfprotection", "--nofortify", "/usr/bin/lineplot", *modules, check=False)
        print(result.stdout + result.stderr, end="")
        self.assertEqual(result.returncode, 0)

    def start_and_close_the_installed_program(self):
        with XSession() as x:
            program = subprocess.Popen(["/usr/bin/lineplot"], env=x.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE, text=True)
            try:
                window = x.wait_for(lambda: x.windows(TITLE) or program.poll() is not None,
                                    "the installed program's window")
                self.assertIsNone(program.poll(), "the installed program stopped before it showed a window")
                window = window[0]
                icon = x.wait_for(lambda: self.icon_of(x, window), "the window's icon")
                navy = [size for size, pixels in icon_pixels(icon)
                        if any(pixel[:3] == NAVY and pixel[3] == 255 for pixel in pixels)]
                self.assertTrue(navy, "no size of the window's icon has the navy line")
                x.run("xdotool", "windowactivate", "--sync", str(window))
                x.key("alt+F4")
                self.assertEqual(program.wait(10), 0)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait(5)
                errors = program.stderr.read()
                program.stderr.close()
                if errors:
                    print("The program said:\n" + errors, end="")

    @staticmethod
    def icon_of(x, window):
        output = x.run("xprop", "-id", str(window), "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON",
                       check=False)
        return output if "=" in output else None

    @staticmethod
    def remove():
        if installed():
            run(*APT, "remove", PACKAGE, env=APT_ENV)
        # A package without configuration files is gone after the removal
        # already, and apt-get would not know it to purge.
        if known():
            run(*APT, "purge", PACKAGE, env=APT_ENV)


if __name__ == "__main__":
    CPACK, BUILD, APP_ID = sys.argv[1:4]
    if os.geteuid() != 0:
        print("SKIPPED: this test installs and removes a Debian package with apt-get, so it runs only as root.")
        sys.exit(SKIP)
    if shutil.which("apt-get") is None:
        print("SKIPPED: this test needs apt-get.")
        sys.exit(SKIP)
    if installed():
        print(f"SKIPPED: the package {PACKAGE} is already installed on this machine and this test would "
              f"remove it; remove it first with apt-get remove {PACKAGE}.")
        sys.exit(SKIP)
    unittest.main(argv=sys.argv[:1], verbosity=2)
