"""Printing from the built program in a real X window, as a teacher prints: the
picture's menu and Ctrl+P, Qt's print dialog in Russian driven by the keyboard,
onto a real CUPS queue that writes PDF files (printer_queue.py), or with no
printer at all into a PDF file; the sheet that comes out is read back with
poppler's tools."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from form1 import PANEL_INSIDE
from printer_queue import PrinterQueue, PrintServer
from program_window import ProgramWindow
from xsession import XSession, parse_ppm

PROGRAM = None  # the built program, given on the command line

# The layout's 7575 x 5175 twips, 1440 an inch.
PICTURE_MM = (7575 / 1440 * 25.4, 5175 / 1440 * 25.4)
A4_POINTS = "595 x 842 pts (A4)"
DOTS_PER_MM = 10  # pages are read back at 254 dots an inch
BORDER = (128, 128, 128)  # the panel's border, which bounds the picture
PRINT_DIALOG, PREVIEW = "Печать", "Просмотр печати: .*"


def run(*args, timeout=60):
    return subprocess.run(list(args), check=True, capture_output=True, text=True, timeout=timeout).stdout


def is_whole_pdf(path):
    """Whether the file is there and ends with a PDF's end mark."""
    try:
        with open(path, "rb") as pdf:
            return b"%%EOF" in pdf.read()[-64:]
    except OSError:
        return False


def picture_on_page(pdf, folder):
    """The picture's left, top, width and height on the PDF's page in
    millimetres: the extent of the columns and rows holding a long run of the
    panel's grey border."""
    stem = os.path.join(folder, "page")
    run("pdftoppm", "-r", str(DOTS_PER_MM * 254 // 10), "-singlefile", pdf, stem)
    with open(stem + ".ppm", "rb") as raw:
        page = parse_ppm(raw.read())
    width, height = page.width, page.height

    def border(x, y):
        r, g, b = page.pixel(x, y)
        return r == b and abs(g - BORDER[1]) <= 16 and abs(r - BORDER[0]) <= 16

    def longest(cells):
        best = count = 0
        for cell in cells:
            count = count + 1 if cell else 0
            best = max(best, count)
        return best

    columns = [x for x in range(width) if longest(border(x, y) for y in range(height)) > 300]
    rows = [y for y in range(height) if longest(border(x, y) for x in range(width)) > 300]
    if not columns or not rows:
        return None
    return (columns[0] / DOTS_PER_MM, rows[0] / DOTS_PER_MM, (columns[-1] + 1 - columns[0]) / DOTS_PER_MM,
            (rows[-1] + 1 - rows[0]) / DOTS_PER_MM)


class PrintingInX(ProgramWindow, unittest.TestCase):
    def setUp(self):
        self.x = XSession().__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)
        self.folder = tempfile.mkdtemp(prefix="lineplot-printing-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def start_program(self, printers, program=None):
        ProgramWindow.start_program(self, program or PROGRAM, CUPS_SERVER=printers.env["CUPS_SERVER"],
                                    CUPS_SERVERROOT=printers.env["CUPS_SERVERROOT"])

    def dialog(self, title):
        return self.x.wait_for(lambda: self.x.windows(title), f"the window «{title}»")[0]

    def print_with_the_dialog(self, replacing=False):
        """Ctrl+P, then the dialog's default button, as a user who takes the
        printer it offers; replacing, the dialog asks first whether to replace
        the file it offers, and the user says «Да», the button beside the
        default «Нет»."""
        self.x.key("ctrl+p")
        dialog = self.dialog(PRINT_DIALOG)
        # The dialog has its printers from the scheduler before it shows.
        self.x.run("xdotool", "windowactivate", "--sync", str(dialog))
        self.x.wait_until_active(dialog, "the print dialog to take the keys")
        self.x.key("Return")
        if replacing:
            question = self.x.wait_for(lambda: [w for w in self.x.windows(PRINT_DIALOG) if w != dialog],
                                       "the question whether to replace the file")[0]
            self.x.run("xdotool", "windowactivate", "--sync", str(question))
            self.x.key("Tab", "Return")
        self.x.wait_for(lambda: dialog not in self.x.windows(PRINT_DIALOG), "the print dialog to close")

    def check_sheet(self, pdf, captions, equations, table):
        self.assertIn(A4_POINTS, run("pdfinfo", pdf))
        left, top, width, height = picture_on_page(pdf, self.folder)
        print(f"{os.path.basename(pdf)}: the picture {width:.1f} x {height:.1f} mm at {left:.1f}, {top:.1f} mm",
              flush=True)
        # 133.6 mm wide, within half a millimetre, and centred on the 210 mm.
        self.assertAlmostEqual(width, PICTURE_MM[0], delta=0.5)
        self.assertAlmostEqual(height, PICTURE_MM[1], delta=0.5)
        self.assertAlmostEqual(left + width / 2, 105, delta=0.5)
        self.assertLess(top, 30)
        text = run("pdftotext", "-layout", pdf, "-")
        words = text.split()
        for caption in captions:
            self.assertIn(caption, words, text)
        # The layout of the words may close up a blank between them.
        lines = [re.sub(r"\s+", "", line) for line in text.splitlines() if line.strip()]
        for line in equations + table:
            self.assertIn(line.replace(" ", ""), lines, text)
        # Vectors: no image on the page.
        self.assertEqual(len(run("pdfimages", "-list", pdf).strip().splitlines()), 2)

    # ----------------------------------------------------------------------

    def test_prints_the_sheet_through_the_dialog_onto_a_real_queue(self):
        with PrinterQueue() as queue:
            self.start_program(queue)
            self.plot("2", "-3")
            self.x.key("ctrl+t")
            self.print_with_the_dialog()
            pdf = queue.wait_for_pdf(60)
            self.check_sheet(pdf, ["10", "-10", "Y", "X", "-3", "1,5"], ["y = 2x - 3"],
                             ["x = -2 x = -1 x = 0 x = 1 x = 2", "y = 2x - 3 -7 -5 -3 -1 1"])

            # Two lines compared, the table off: both equations, oldest first.
            self.x.key("ctrl+t")
            self.x.key("ctrl+k")
            self.plot("1", "1")
            self.print_with_the_dialog()
            pdf = queue.wait_for_pdf(60)
            # The newest line's marks, the legend's rows and the crossing's coordinates.
            self.check_sheet(pdf, ["-1,0", "y=x+1", "(4;", "5)"], ["y = 2x - 3", "y = x + 1"], [])
            self.assertNotIn("x = -2", run("pdftotext", pdf, "-"))
            self.close_and_expect_clean_exit()

    def test_without_a_printer_the_dialog_prints_into_a_pdf_file(self):
        with PrintServer() as server:
            self.start_program(server)
            self.plot("2", "-3")
            # Qt offers the file alone, named after the job, in the home folder.
            self.print_with_the_dialog()
            pdf = os.path.join(self.x.tmp, "График y = 2x - 3.pdf")
            self.x.wait_for(lambda: is_whole_pdf(pdf), "the PDF file")
            self.check_sheet(pdf, ["10", "-10", "Y", "X", "-3", "1,5"], ["y = 2x - 3"], [])

            # Printed again over it, the sheet is made whole aside and takes
            # the file's name in one step: the older file, held open, still
            # reads what it held, so a print stopped midway leaves it whole.
            with open(pdf, "rb") as older:
                held = older.read()
                self.print_with_the_dialog(replacing=True)
                self.x.wait_for(lambda: os.stat(pdf).st_ino != os.fstat(older.fileno()).st_ino and is_whole_pdf(pdf),
                                "the new PDF file in place of the older one")
                older.seek(0)
                self.assertEqual(older.read(), held)
            self.check_sheet(pdf, ["10", "-10", "Y", "X", "-3", "1,5"], ["y = 2x - 3"], [])

            # A fraction's bar would part the name into folders that are not
            # there, and the dialog would refuse it: the name takes the
            # division slash, as a save's does, and the sheet goes into it.
            self.plot("1/3", "2")
            self.print_with_the_dialog()
            pdf = os.path.join(self.x.tmp, "График y = 1\u22153x + 2.pdf")
            self.x.wait_for(lambda: is_whole_pdf(pdf), "the PDF file named with the division slash")
            self.check_sheet(pdf, ["10", "-10", "Y", "X", "2", "-6,0"], ["y = 0,333333333333333x + 2"], [])
            self.assertIn("Title:           График y = 1/3x + 2\n", run("pdfinfo", pdf))
            self.close_and_expect_clean_exit()

    def test_the_preview_shows_the_sheet_and_prints_nothing(self):
        with PrinterQueue() as queue:
            self.start_program(queue)
            self.plot("2", "-3")
            # The fourth item of the picture's menu, over one separator.
            self.x.run("xdotool", "mousemove", "--sync", *map(str, self.at(PANEL_INSIDE)), "mousemove_relative",
                       "--sync", "40", "40", "click", "3")
            self.x.wait_for(lambda: len(self.x.windows_of_process(self.program.pid)) > 1, "the picture's menu")
            self.x.key("Down", "Down", "Down", "Down", "Return")
            preview = self.dialog(PREVIEW)

            def navy(shot):
                left, top, width, height = self.x.geometry(preview) or (0, 0, 0, 0)
                return sum(1 for y in range(top, top + height) for x in range(left, left + width)
                           if (lambda p: p[2] - p[0] >= 60 and abs(p[0] - p[1]) <= 16)(shot.pixel(x, y)))
            # The page shows the navy line, drawn small.
            self.assertGreater(navy(self.x.screenshot_when(lambda shot: navy(shot) > 50)), 50,
                               "no line on the previewed page")
            self.x.key("Escape")
            self.x.wait_for(lambda: not self.x.windows(PREVIEW), "the preview to close")
            self.assertEqual(queue.pending_jobs(), "")
            self.assertEqual(os.listdir(queue.pdfs), [])
            self.close_and_expect_clean_exit()

    def test_a_program_without_its_printing_module_says_so_and_goes_on(self):
        alone = os.path.join(self.folder, "bin")
        os.mkdir(alone)
        shutil.copy(PROGRAM, alone)
        with PrintServer() as server:
            self.start_program(server, os.path.join(alone, os.path.basename(PROGRAM)))
            self.plot("2", "-3")
            self.press_expecting_message("ctrl+p", lambda: self.assertEqual(self.x.windows(PRINT_DIALOG), []))
            self.close_and_expect_clean_exit()


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
