#!/usr/bin/python3
"""Runs Quintaro's installer under Wine, silently, in a fresh prefix, and checks what a user
and Windows see: the program and its licence texts in Program Files, the Start-menu entry
"Quintaro" whose target starts the program, and the uninstall entry with name, version,
publisher and icon. Then the silent uninstall leaves nothing behind in Program Files, the
Start menu or the uninstall key.

Usage: wine_installer_test.py SETUP_EXE VERSION
(DISPLAY must name a running X server)"""

import os
import sys

from quintaro_harness.checks import check, summary
from quintaro_harness.window import CAPTION
from quintaro_harness.x11 import Session
from winesession import WinePrefix

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quintaro"
LICENCES = ["Hinweise.txt", "Quintaro-GPL-3.txt", "Qt-LGPL-3.txt", "Qt-Drittkomponenten.txt",
            "Lato-OFL.txt"]


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        return file.read()


def main():
    setup, version = sys.argv[1], sys.argv[2]
    session = Session()
    with WinePrefix() as wine:
        program_folder = wine.drive_c("Program Files", "Quintaro")
        shortcut = wine.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                                "Quintaro.lnk")

        result = wine.run(setup, "/S")
        wine.wait()
        check(result.returncode == 0, f"the silent install ends with status {result.returncode}")
        check(os.path.isfile(os.path.join(program_folder, "Quintaro.exe")),
              "Quintaro.exe is in C:\\Program Files\\Quintaro (64-bit Program Files)")
        missing = [name for name in LICENCES
                   if not os.path.isfile(os.path.join(program_folder, "Lizenzen", name))]
        check(missing == [], f"the licence texts are installed (missing: {missing})")
        if not missing:
            check("GNU GENERAL PUBLIC LICENSE" in read_text(
                os.path.join(program_folder, "Lizenzen", "Quintaro-GPL-3.txt")),
                "Quintaro's licence is the GPL")
            check("GNU LESSER GENERAL PUBLIC LICENSE" in read_text(
                os.path.join(program_folder, "Lizenzen", "Qt-LGPL-3.txt")),
                "Qt's licence is the LGPL")
            check("Open Font License" in read_text(
                os.path.join(program_folder, "Lizenzen", "Lato-OFL.txt")),
                "Lato's licence is the OFL")
            check("qt6-base" in read_text(os.path.join(program_folder, "Lizenzen", "Hinweise.txt")),
                  "the notes name the Qt source")
        sources = os.listdir(os.path.join(program_folder, "Quellen")) \
            if os.path.isdir(os.path.join(program_folder, "Quellen")) else []
        check(sources == [f"quintaro-{version}-source.tar.gz"],
              f"Quintaro's source is installed ({sources})")
        check(os.path.isfile(shortcut), "the Start menu has the entry 'Quintaro'")

        expected = {
            "DisplayName": "Quintaro",
            "DisplayVersion": version,
            "Publisher": "Quintaro",
            "DisplayIcon": r"C:\Program Files\Quintaro\Quintaro.exe,0",
            "UninstallString": r'"C:\Program Files\Quintaro\Deinstallieren.exe"',
        }
        for name, value in expected.items():
            found = wine.registry_value(UNINSTALL_KEY, name)
            check(found == value, f"uninstall entry {name} = {found!r}")

        # The entry of the Start menu, opened as the shell opens it, starts the program.
        process = wine.start("start", "/wait", shortcut.replace(wine.drive_c(), "C:").replace("/", "\\"))
        window = session.find_window(CAPTION, timeout=120)
        check(window is not None, f"the Start-menu entry opens the window '{CAPTION}'")
        if window is not None:
            session.close(window)
        status = process.wait(timeout=60)
        check(status == 0, f"the program started from the Start menu ends with status {status}")
        wine.wait()

        result = wine.run(r"C:\Program Files\Quintaro\Deinstallieren.exe", "/S")
        # The uninstaller runs on as a copy of itself, so that it can delete its own file.
        wine.wait()
        check(result.returncode == 0, f"the silent uninstall starts with status {result.returncode}")
        left = []
        for base, folders, files in os.walk(program_folder):
            left += [os.path.join(base, name) for name in folders + files]
        check(not os.path.exists(program_folder),
              f"C:\\Program Files\\Quintaro is gone (left in it: {left})")
        check(not os.path.exists(shortcut), "the Start-menu entry is gone")
        check(not wine.registry_key_exists(UNINSTALL_KEY), "the uninstall key is gone")
    return summary()


if __name__ == "__main__":
    sys.exit(main())
