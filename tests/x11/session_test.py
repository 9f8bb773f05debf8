#!/usr/bin/python3
"""Starts Quintaro on a real X server as a user would and checks what the desktop sees:
the window opens at once with its title, size and icon, cannot be resized or maximised,
ignores command-line arguments, and closes with status 0 at any moment, also while a
verdict is on show, leaving no file behind.

Usage: session_test.py PROGRAM DPI   (DISPLAY must name a running X server)"""

import os
import subprocess
import sys
import tempfile

from x11session import Session, private_home

# The client area at each resolution: 847 x 456 at 120 pixels per inch, scaled by the
# window itself.
EXPECTED_SIZE = {96: (678, 365), 120: (847, 456), 144: (1016, 547)}

RED = (255, 0, 0)

failures = []


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message)
    if not condition:
        failures.append(message)


def files_below(folder):
    found = []
    for base, _, names in os.walk(folder):
        found += [os.path.relpath(os.path.join(base, name), folder) for name in names]
    return sorted(found)


def run_once(program, dpi, arguments, answer_before_close):
    session = Session()
    with tempfile.TemporaryDirectory() as home:
        environment = private_home(home)
        process = subprocess.Popen([program, *arguments], env=environment)
        try:
            window = session.find_window("Quintaro", timeout=30)
            check(window is not None, f"{arguments}: a window titled 'Quintaro' is mapped")
            if window is None:
                return
            geometry = window.get_geometry()
            check((geometry.width, geometry.height) == EXPECTED_SIZE[dpi],
                  f"{arguments}: client area {geometry.width} x {geometry.height} at {dpi} dpi")

            hints = window.get_wm_normal_hints()
            check(hints is not None and hints.min_width == hints.max_width == geometry.width
                  and hints.min_height == hints.max_height == geometry.height,
                  f"{arguments}: the size is fixed (minimum = maximum), so it cannot be "
                  "resized or maximised")

            wm_class = window.get_wm_class()
            check(wm_class is not None and "quintaro" in [part.lower() for part in wm_class],
                  f"{arguments}: WM_CLASS names the program ({wm_class})")

            icon = session.property(window, "_NET_WM_ICON")
            sizes = []
            position = 0
            while icon is not None and position + 2 <= len(icon):
                width, height = icon[position], icon[position + 1]
                sizes.append((width, height))
                position += 2 + width * height
            check((16, 16) in sizes and (256, 256) in sizes,
                  f"{arguments}: the window carries the program icon ({sizes})")

            if answer_before_close:
                # Tab from the row of tabs to the entry field, a wrong answer, Enter: the
                # verdict is on show in red and the timer runs when the window is closed.
                red_before = session.count_pixels(window, RED)
                session.focus(window)
                session.keys("Tab", "Tab", "Tab", "9", "9", "9", "Return")
                red_after = session.count_pixels(window, RED)
                check(red_after > red_before + 200,
                      f"{arguments}: the red verdict is on show ({red_before} -> {red_after} "
                      "red pixels)")
            session.close(window)
            status = process.wait(timeout=30)
            check(status == 0, f"{arguments}: exit status {status} after closing")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        # The toolkit keeps its font cache; the program itself writes nothing.
        left = [name for name in files_below(home) if not name.startswith("cache/fontconfig/")]
        check(left == [], f"{arguments}: no file left behind ({left})")


def main():
    program, dpi = sys.argv[1], int(sys.argv[2])
    run_once(program, dpi, [], answer_before_close=False)
    run_once(program, dpi, ["--level", "5", "datei.txt", "-"], answer_before_close=True)
    print(f"{len(failures)} failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
