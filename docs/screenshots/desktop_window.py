#!/usr/bin/python3
"""Takes the desktop window's picture at its start, as a user would see it: starts the program,
waits until its window has settled and saves it as PNG.

Usage: desktop_window.py PROGRAM OUT.png
DISPLAY must name a running X server (make-browser-beside-desktop.sh runs it under the
harness's Xvfb)."""

import os
import subprocess
import sys
import tempfile

from quintaro_harness import pictures, poll
from quintaro_harness.desktop import kill
from quintaro_harness.window import CAPTION
from quintaro_harness.x11 import Session


def main():
    program, out = sys.argv[1], sys.argv[2]
    session = Session()
    with tempfile.TemporaryDirectory() as home:
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        process = subprocess.Popen([program], env=dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime))
        try:
            window = session.find_window(CAPTION, timeout=30)
            if window is None:
                sys.exit(f"no window titled '{CAPTION}'")
            session.focus(window)
            picture, settled = poll.steady(lambda: session.picture(window), 10.0, interval=0.15)
            if not settled:
                sys.exit("the window did not settle")
            pictures.save(picture, out)
            print(out)
            session.close(window)
            process.wait(timeout=30)
        finally:
            kill(process)


if __name__ == "__main__":
    main()
