"""A module cut short, as a copy or an unpacking broken off leaves it: the
built program, copied with its modules into a folder of the test's own, finds
printing.so or sound.so there cut to a few KiB or one byte short of whole. The
print or the sound it asks for then says that it is not available, as with no
module at all, and the window goes on and closes cleanly; the system's loader
never maps the cut file, which would crash the program."""

import glob
import os
import shutil
import sys
import tempfile
import unittest

from program_window import ProgramWindow
from sound_server import SoundServer
from xsession import XSession, stop_program

PROGRAM = None  # the built program, given on the command line

# (the module, the key that first uses it)
MODULES = [("printing", "ctrl+p"), ("sound", "ctrl+l")]
CUT_TO = [("1 KiB", 1024), ("4 KiB", 4096), ("16 KiB", 16384), ("one byte short", -1)]


class CutModulesInX(ProgramWindow, unittest.TestCase):
    def setUp(self):
        self.x = XSession().__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)
        # The program finds its modules from its own folder: a copy of it
        # with copies of them, in the same places relative to it.
        self.tree = tempfile.mkdtemp(prefix="lineplot-modules-")
        self.addCleanup(shutil.rmtree, self.tree, ignore_errors=True)
        built = os.path.dirname(PROGRAM)
        self.program_copy = os.path.join(self.tree, "bin", os.path.basename(PROGRAM))
        os.makedirs(os.path.dirname(self.program_copy))
        shutil.copy2(PROGRAM, self.program_copy)
        self.modules = {}
        for name, _ in MODULES:
            found = glob.glob(os.path.join(built, "..", "lib", "**", f"{name}.so"), recursive=True)
            self.assertEqual(len(found), 1, f"the built {name}.so beside {built}")
            copy = os.path.join(self.tree, "bin", os.path.relpath(found[0], built))
            os.makedirs(os.path.dirname(copy), exist_ok=True)
            shutil.copy2(found[0], copy)
            self.modules[name] = (found[0], copy)

    def cut(self, name, length):
        whole, copy = self.modules[name]
        with open(whole, "rb") as file:
            data = file.read()
        self.assertGreater(len(data), 16384)
        with open(copy, "wb") as file:
            file.write(data[:length])

    def test_a_cut_module_is_refused_with_its_message(self):
        # A sound server with a sink: a whole sound module would play, and no
        # message stand.
        with SoundServer() as server:
            for name, key in MODULES:
                for row, length in CUT_TO:
                    with self.subTest(f"{name}.so, {row}"):
                        self.cut(name, length)
                        try:
                            self.start_program(self.program_copy, PULSE_SERVER=server.env["PULSE_SERVER"])
                            self.plot("1", "0")
                            try:
                                self.press_expecting_message(key)
                            except AssertionError:
                                ended = self.program.poll()
                                if ended is not None:
                                    self.fail(f"the program ended with {ended} (a signal when below 0)")
                                raise
                            self.close_and_expect_clean_exit()
                        finally:
                            stop_program(self.program)
                            shutil.copy2(*self.modules[name])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
