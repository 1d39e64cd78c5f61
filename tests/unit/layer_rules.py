#!/usr/bin/env python3
"""Fails when a source folder includes a header of a folder above it: the
portable core (base, imaging, upload) knows nothing of the application, the
portable application part nothing of the Win32 shell, and capture and the
window layer reach the message box only through callers and callbacks.

usage: layer_rules.py SRC_DIR"""

import pathlib
import re
import sys

SHELL = ("app/", "capture/", "viewer/")
# folder -> (forbidden include prefixes, allowed exceptions)
RULES = {
    "base": (SHELL + ("appcore/", "imaging/", "upload/"), ()),
    "imaging": (SHELL + ("appcore/",), ()),
    "upload": (SHELL + ("appcore/",), ()),
    "appcore": (SHELL, ()),
    # The owning handle wrappers are header-only and shared with the shell.
    "capture": (("app/", "viewer/"), ("app/ui/handles.h",)),
    "app/ui": (("app/", "capture/", "viewer/"), ("app/ui/",)),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def violations(folder, relative_path, lines):
    forbidden, allowed = RULES[folder]
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        header = match.group(1)
        if header.startswith(forbidden) and not header.startswith(allowed):
            yield f"{relative_path}:{number}: includes {header}"


def check_tree(src):
    found = []
    for folder in RULES:
        root = src / folder
        for path in sorted(root.rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="replace").splitlines()
            found += violations(folder, path.relative_to(src), text)
    return found


def self_check():
    """The rule itself must catch what it is there for."""
    bad = ['#include "app/strings.h"', '#  include <viewer/x.h>', '#include "app/message_box.h"']
    assert len(list(violations("imaging", "x.cpp", bad))) == 3
    assert len(list(violations("capture", "x.cpp", bad))) == 3
    assert len(list(violations("app/ui", "x.cpp", ['#include "app/error_reporting.h"']))) == 1
    good = ['#include "app/ui/handles.h"', '#include "imaging/bitmap.h"', "// app/strings.h"]
    assert not list(violations("capture", "x.cpp", good))
    assert not list(violations("app/ui", "x.cpp", ['#include "app/ui/window.h"']))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    self_check()
    src = pathlib.Path(sys.argv[1])
    if not (src / "base").is_dir():
        print(f"{src} is no source folder", file=sys.stderr)
        return 2
    found = check_tree(src)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
