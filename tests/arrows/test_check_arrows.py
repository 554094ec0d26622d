"""The check of the arrows between the program's folders, on small trees made
for it: each fault it must find, and a tree that keeps to the arrows."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import check_arrows  # noqa: E402

# A tree that keeps to the arrows: each folder with its library and a file
# that includes what it may.
GOOD = {
    "numbers/CMakeLists.txt": "add_library(lp_numbers STATIC a.cpp)\n",
    "numbers/a.cpp": "#include <cmath>\n#include \"numbers/a.h\"\n",
    "runtime/CMakeLists.txt": "target_link_libraries(lp_runtime PUBLIC lp_numbers Qt6::Widgets)\n",
    "runtime/a.cpp": "#include <QWidget>\n#include \"numbers/a.h\"\n",
    "runtime/qt_compat.h": "#include <QtGlobal>\n#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)\n#endif\n",
    "runtime/linux/CMakeLists.txt": "target_link_libraries(lp_runtime_linux PRIVATE PkgConfig::fontconfig)\n",
    "runtime/linux/a.cpp": "#include <sys/mman.h>\n#include \"runtime/a.h\"\n",
    "runtime/printing/CMakeLists.txt": "target_link_libraries(lp_runtime_printing PRIVATE Qt6::PrintSupport)\n",
    "runtime/printing/a.cpp": "#include <QPrinter>\n#include \"runtime/printing/a.h\"\n",
    "runtime/sound/CMakeLists.txt": "target_link_libraries(lp_runtime_sound PRIVATE Qt6::Multimedia)\n",
    "runtime/sound/a.cpp": "#include <QAudioSink>\n#include \"runtime/sound/a.h\"\n",
    "form1/CMakeLists.txt": "target_link_libraries(lp_form1 PUBLIC lp_runtime)\n",
    "form1/a.cpp": "#include \"runtime/a.h\"\n#include \"numbers/a.h\"\n",
    "plot/CMakeLists.txt": "target_link_libraries(lp_plot PUBLIC lp_numbers)\n",
    "plot/graph.cpp": "#include <string>\n#include \"numbers/a.h\"\n",
    "presenter/CMakeLists.txt": "target_link_libraries(lp_presenter PUBLIC lp_plot lp_form1 lp_runtime)\n",
    "presenter/press.cpp": "#include <QString>\n#include \"form1/a.h\"\n#include \"plot/a.h\"\n"
                           "#include \"runtime/a.h\"\n#include \"numbers/a.h\"\n",
    "app/CMakeLists.txt": "target_link_libraries(lp_app PUBLIC lp_presenter lp_plot lp_form1 lp_runtime lp_runtime_linux)\n",
    "app/a.cpp": "#include \"presenter/a.h\"\n#include \"plot/a.h\"\n#include \"runtime/linux/a.h\"\n#include \"runtime/printing/a.h\"\n"
                 "#include <QMenu>\n",
    "tests/numbers/tst_a.cpp": "#include <QtTest>\n#include \"numbers/a.h\"\n#include \"tests/numbers/b.h\"\n",
    "tests/app/tst_a.cpp": "#include \"app/a.h\"\n#include \"tests/form_fixture.h\"\n",
}


def faults_in(files):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        subprocess.run(["git", "init", "-q"], cwd=root, check=True)
        faults, _ = check_arrows.check(root)
        return faults


class CheckArrows(unittest.TestCase):
    def test_a_tree_that_keeps_to_the_arrows_passes(self):
        self.assertEqual(faults_in(GOOD), [])

    def test_each_forbidden_arrow_is_found(self):
        cases = {
            "the run time including the window": ("runtime/b.cpp", '#include "form1/form1.h"\n',
                                                  "runtime may not use form1/"),
            "the run time including the program": ("runtime/b.cpp", '#include "app/handlers.h"\n',
                                                   "runtime may not use app/"),
            "the run time including the graph": ("runtime/b.cpp", '#include "plot/graph.h"\n',
                                                 "runtime may not use plot/"),
            "the numbers including Qt": ("numbers/b.h", "#include <QString>\n", "knows no Qt"),
            "the numbers including POSIX": ("numbers/b.cpp", "#include <locale.h>\n",
                                            "standard library only"),
            "the numbers including the run time": ("numbers/b.cpp", '#include "runtime/form.h"\n',
                                                   "numbers may not use runtime/"),
            "the pure graph including the window": ("plot/captions.cpp", '#include "runtime/form.h"\n',
                                                    "plot may not use runtime/"),
            "the pure graph including Qt": ("plot/captions.cpp", "#include <QFont>\n", "knows no Qt"),
            "the pure graph including the window's controls": ("plot/captions.cpp", '#include "form1/form1.h"\n',
                                                               "plot may not use form1/"),
            "the pure graph including its presenter": ("plot/captions.cpp", '#include "presenter/press.h"\n',
                                                       "plot may not use presenter/"),
            "the pure graph linking the window": ("plot/CMakeLists.txt",
                                                  "target_link_libraries(lp_plot PUBLIC lp_numbers lp_form1)\n",
                                                  "plot may not link lp_form1"),
            "the pure graph linking Qt": ("plot/CMakeLists.txt",
                                          "target_link_libraries(lp_plot PUBLIC lp_numbers Qt6::Gui)\n",
                                          "knows no Qt"),
            "the presenter including the program": ("presenter/b.cpp", '#include "app/handlers.h"\n',
                                                    "presenter may not use app/"),
            "the presenter's tests including the program": ("tests/presenter/tst_b.cpp",
                                                            '#include "app/handlers.h"\n',
                                                            "tests/presenter may not use app/"),
            "the window including the graph": ("form1/b.cpp", '#include "plot/graph.h"\n',
                                               "form1 may not use plot/"),
            "the Linux start-up including the window": ("runtime/linux/b.cpp", '#include "form1/icon.h"\n',
                                                        "may not use form1/"),
            # The module is loaded beside the program, which links the run time already.
            "the printing module including the run time": ("runtime/printing/b.cpp", '#include "runtime/a.h"\n',
                                                          "runtime/printing may not use runtime/"),
            "the printing module linking the run time": ("runtime/printing/CMakeLists.txt",
                                                         "target_link_libraries(lp_runtime_printing PRIVATE lp_runtime)\n",
                                                         "may not link lp_runtime"),
            "the sound module including the graph": ("runtime/sound/b.cpp", '#include "plot/a.h"\n',
                                                     "runtime/sound may not use plot/"),
            "a number test including the run time": ("tests/numbers/tst_b.cpp", '#include "runtime/form.h"\n',
                                                     "tests/numbers may not use runtime/"),
            "the program including a test's file": ("app/b.cpp", '#include "tests/form_fixture.h"\n',
                                                    "includes a test's file"),
            "the run time's own words": ("runtime/b.cpp", 'const char* ok = "ОК";\n', "speaks no language"),
            "the run time naming the program": ("runtime/b.cpp", 'const char* id = "ru.lineplot.lineplot";\n',
                                                "names no program"),
            "the run time linking the window": ("runtime/CMakeLists.txt",
                                                "target_link_libraries(lp_runtime PUBLIC lp_form1)\n",
                                                "runtime may not link lp_form1"),
            "the numbers linking Qt": ("numbers/CMakeLists.txt",
                                       "target_link_libraries(lp_numbers PUBLIC Qt6::Core)\n", "knows no Qt"),
            "the numbers linking the Qt of the build": ("numbers/CMakeLists.txt",
                                                        "target_link_libraries(lp_numbers PUBLIC Qt${LINEPLOT_QT}::Core)\n",
                                                        "knows no Qt"),
            "the window telling Qt versions apart": ("form1/b.cpp",
                                                     "#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)\n#endif\n",
                                                     "told apart in runtime/ alone"),
            "the program telling Qt versions apart": ("app/b.h", "#  if QT_VERSION_MAJOR == 5\n#endif\n",
                                                      "told apart in runtime/ alone"),
        }
        for name, (path, text, expected) in cases.items():
            with self.subTest(name):
                faults = faults_in({**GOOD, path: text})
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(path, faults[0])
                self.assertIn(expected, faults[0])

    def test_a_folder_without_its_library_is_found(self):
        files = dict(GOOD)
        del files["form1/CMakeLists.txt"]
        self.assertEqual(faults_in(files), ["form1/CMakeLists.txt: missing; each folder is one library"])

    def test_the_program_itself_keeps_to_the_arrows(self):
        faults, count = check_arrows.check(pathlib.Path(__file__).resolve().parents[2])
        self.assertEqual(faults, [])
        self.assertGreater(count, 0)


if __name__ == "__main__":
    unittest.main()
