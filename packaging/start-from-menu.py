#!/usr/bin/python3
"""Starts Quintaro the way a desktop menu does, from its desktop entry's Exec= line, and checks
that its window shows up on the X server named by DISPLAY and closes with status 0.

Usage: start-from-menu.py [--root DIR] DESKTOP_FILE

With --root, the program named by Exec= is looked up below DIR (an unpacked package) instead
of on PATH: an absolute Exec= path is taken relative to DIR, a bare name is looked for in
DIR/usr/bin. The environment is passed on as it is (in particular LD_LIBRARY_PATH), apart from
a scratch HOME and XDG folders, so that the program finds its libraries as an installed one
would. Exits non-zero when a check fails. Needs the tests' harness on PYTHONPATH
(tests/harness/run sets it)."""

import argparse
import configparser
import os
import shlex
import subprocess
import sys
import tempfile

from quintaro_harness.checks import check, summary
from quintaro_harness.desktop import kill, private_home
from quintaro_harness.window import CAPTION as TITLE
from quintaro_harness.x11 import Session


def exec_line(desktop_file):
    """The command of the desktop entry, split into words, without field codes (%f, %U, ...)."""
    entry = configparser.ConfigParser(interpolation=None, strict=False)
    entry.optionxform = str  # keys are case-sensitive
    with open(desktop_file, encoding="utf-8") as source:
        entry.read_file(source)
    words = shlex.split(entry["Desktop Entry"]["Exec"])
    return [word for word in words if not (len(word) == 2 and word[0] == "%")]


def resolve(program, root):
    if root is None:
        return program
    if os.path.isabs(program):
        return os.path.join(root, program.lstrip("/"))
    return os.path.join(root, "usr", "bin", program)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root")
    parser.add_argument("desktop_file")
    arguments = parser.parse_args()

    command = exec_line(arguments.desktop_file)
    command[0] = resolve(command[0], arguments.root)
    print(f"Exec= of {arguments.desktop_file}: {shlex.join(command)}")
    if arguments.root is not None and not os.access(command[0], os.X_OK):
        print(f"FAIL {command[0]} is not an executable file")
        return 1

    session = Session()
    with tempfile.TemporaryDirectory() as home:
        environment = private_home(home)
        process = subprocess.Popen(command, env=environment)
        try:
            window = session.find_window(TITLE, timeout=30)
            check(window is not None, f"a window titled '{TITLE}' is mapped")
            if window is not None:
                geometry = window.get_geometry()
                pid = session.property(window, "_NET_WM_PID")
                check(pid is not None and pid[0] == process.pid,
                      f"the window belongs to the started process ({process.pid}), "
                      f"{geometry.width} x {geometry.height} pixels")
                session.close(window)
                status = process.wait(timeout=30)
                check(status == 0, f"closed by the window manager's close request, exit status "
                                   f"{status}")
        finally:
            kill(process)
    return summary(passed="started from the menu entry and closed")


if __name__ == "__main__":
    sys.exit(main())
