#!/usr/bin/env python3
"""Checks that every C++ file includes only what its folder may use.

Each folder of the program is one library, and the arrows between them go one
way. The table below is the one statement of them. This script checks every
#include of the program and of its tests against it, and the libraries that
each folder's CMakeLists.txt links.

    python3 scripts/check_arrows.py        checks the tree it stands in

Prints every include that crosses a forbidden arrow and exits 1 if any does.
"""

import pathlib
import re
import subprocess
import sys

# What each folder may include besides its own files: other folders of the
# program, and whether Qt. A folder may use what those it uses use.
USES = {
    "numbers": {"folders": set(), "qt": False},
    "runtime": {"folders": {"numbers"}, "qt": True},
    "runtime/linux": {"folders": {"runtime"}, "qt": True},
    # A module loaded at run time: it may share no code with the program.
    "runtime/printing": {"folders": set(), "qt": True},
    "runtime/sound": {"folders": set(), "qt": True},
    "form1": {"folders": {"runtime"}, "qt": True},
    "plot": {"folders": {"numbers"}, "qt": False},
    # What each press, toggle, key and move of the mouse puts on the window.
    "presenter": {"folders": {"plot", "form1", "runtime"}, "qt": True},
    "app": {"folders": {"presenter", "plot", "form1", "runtime", "runtime/linux", "runtime/printing",
                     "runtime/sound"}, "qt": True},
}

# The tests mirror the folders: a folder's tests use what it uses, and the
# folder itself, and the test helpers beside them.
TEST_FOLDERS = {
    "tests/numbers": "numbers",
    "tests/plot": "plot",
    "tests/presenter": "presenter",
    "tests/runtime": "runtime",
    "tests/form1": "form1",
    "tests/app": "app",
}

# Only the run time may name no program and speak no language of its own.
LANGUAGE_FREE = ("runtime",)

# The Qt versions the program builds with are told apart in the run time
# alone (runtime/qt_compat.h), so that the rest is written once for all.
QT_VERSION_TEST = re.compile(r"^\s*#\s*(?:if|elif|ifdef|ifndef)\b.*\bQT_VERSION", re.M)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
CYRILLIC = re.compile("[\u0400-\u04ff]")


def closure(folders):
    """The folders reached through the arrows from these, these among them."""
    reached, todo = set(), list(folders)
    while todo:
        folder = todo.pop()
        if folder in reached:
            continue
        reached.add(folder)
        todo.extend(USES[folder]["folders"])
    return reached


def folder_of(path):
    """The program folder a path inside the tree belongs to, or None."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) >= 2 and "/".join(parts[:2]) in USES:
        return "/".join(parts[:2])
    if parts and parts[0] in USES:
        return parts[0]
    return None


def rules_for(relative):
    """(allowed program folders, Qt allowed, where a test's helpers live) for a file."""
    for tests, folder in TEST_FOLDERS.items():
        if relative.startswith(tests + "/"):
            return closure({folder}), True, tests
    folder = folder_of(relative)
    if folder is None:
        return None
    return closure({folder}), USES[folder]["qt"], None


def is_qt(header):
    return header.startswith("Q") or header.startswith("qt")


def is_standard(header):
    """A header of the C++ standard library: no extension and no folder."""
    return "." not in header and "/" not in header and not is_qt(header)


def check(root):
    faults = []
    listed = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "*.h", "*.cpp"],
                            cwd=root, check=True, capture_output=True, text=True).stdout.split()
    sources = [relative for relative in listed if (root / relative).is_file()]
    for relative in sources:
        path = root / relative
        rules = rules_for(relative)
        if rules is None:
            continue
        allowed, qt, helpers = rules
        text = path.read_text(encoding="utf-8")
        pure = not qt and helpers is None
        for line, (kind, header) in ((text.count("\n", 0, m.start()) + 1, m.groups())
                                     for m in INCLUDE.finditer(text)):
            where = f"{relative}:{line}: #include {kind}{header}{'>' if kind == '<' else kind}"
            if kind == '"':
                target = folder_of(header)
                if header.startswith("tests/"):
                    if helpers is None and not relative.startswith(("tests/", "fuzz/", "bench/")):
                        faults.append(f"{where}: the program includes a test's file")
                    continue
                if target is None:
                    continue
                if target not in allowed:
                    faults.append(f"{where}: {helpers or folder_of(relative)} may not use {target}/")
            elif is_qt(header) and not qt:
                faults.append(f"{where}: this folder knows no Qt")
            elif pure and not is_standard(header):
                faults.append(f"{where}: this folder uses the standard library only")
        folder = folder_of(relative)
        if folder is not None and not folder.startswith("runtime"):
            for match in QT_VERSION_TEST.finditer(text):
                faults.append(f"{relative}:{text.count(chr(10), 0, match.start()) + 1}: Qt versions are told "
                              "apart in runtime/ alone (runtime/qt_compat.h)")
        if folder in LANGUAGE_FREE:
            for number, text_line in enumerate(text.splitlines(), 1):
                if CYRILLIC.search(text_line):
                    faults.append(f"{relative}:{number}: the run time speaks no language; pass the text in")
                if re.search(r"lineplot", text_line, re.I):
                    faults.append(f"{relative}:{number}: the run time names no program; pass the name in")
    faults += check_links(root)
    return faults, len(sources)


LIBRARY = re.compile(r"\blp_(\w+)\b")
LINKS = re.compile(r"target_link_libraries\(\s*(\w+)([^)]*)\)", re.S)
# Qt's libraries, of whichever version the build takes (LINEPLOT_QT).
QT_LIBRARY = re.compile(r"\bQt(?:\d|\$\{LINEPLOT_QT\})::")
FOLDER_OF_LIBRARY = {"lp_" + folder.replace("/", "_"): folder for folder in USES}


def check_links(root):
    """Each folder's library links only the libraries of the folders it may use."""
    faults = []
    for folder, uses in USES.items():
        lists = root / folder / "CMakeLists.txt"
        if not lists.is_file():
            faults.append(f"{folder}/CMakeLists.txt: missing; each folder is one library")
            continue
        allowed = closure(uses["folders"]) | {folder}
        text = lists.read_text(encoding="utf-8")
        for match in LINKS.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            where = f"{folder}/CMakeLists.txt:{line}"
            if FOLDER_OF_LIBRARY.get(match.group(1)) not in (folder, None):
                faults.append(f"{where}: links {match.group(1)}, the library of another folder")
            for library in LIBRARY.findall(match.group(2)):
                target = FOLDER_OF_LIBRARY.get("lp_" + library)
                if target is not None and target not in allowed:
                    faults.append(f"{where}: {folder} may not link lp_{library}")
            if QT_LIBRARY.search(match.group(2)) and not uses["qt"]:
                faults.append(f"{where}: {folder} knows no Qt")
    return faults


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    faults, count = check(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"arrows: {len(faults)} includes across a forbidden arrow", file=sys.stderr)
        return 1
    print(f"arrows: the includes of {count} files go the allowed way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
