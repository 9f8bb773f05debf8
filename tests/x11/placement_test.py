#!/usr/bin/python3
"""Where the window opens on a desktop whose window manager (openbox) keeps room free for
panels at the edges: where that manager places a new window, as it places a stock Qt window
of the same size, and not in the corner of the free area. A picture of the screen is saved.

Usage: placement_test.py PROGRAM PLAIN_WINDOW [SCREENSHOT]
  PLAIN_WINDOW  a stock Qt window of a given size (plain_window TITLE WIDTH HEIGHT)
(DISPLAY must name a running X server without a window manager)"""

import os
import subprocess
import sys
import tempfile
import time

from quintaro_harness import poll
from quintaro_harness.checks import Stop, check, require, summary
from quintaro_harness.desktop import private_home, stop
from quintaro_harness.window import CAPTION
from quintaro_harness.x11 import Session

# The room the manager keeps free for panels: left, top, right, bottom.
MARGINS = (64, 48, 0, 32)

OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <placement><policy>Smart</policy><center>yes</center><monitor>Primary</monitor></placement>
  <margins><top>{1}</top><bottom>{3}</bottom><left>{0}</left><right>{2}</right></margins>
</openbox_config>
"""


def client(session, title):
    """The managed window titled `title` (the manager lists it once it has placed it)."""
    for window_id in session.property(session.root, "_NET_CLIENT_LIST") or []:
        window = session.display.create_resource_object("window", window_id)
        if session.title(window) == title:
            return window
    return None


def placed(session, title):
    """Once the manager has placed the window `title`: the window, and its client area's
    left, top, width and height on the screen."""
    window = poll.until(lambda: client(session, title))
    if window is None:
        return None, None
    # The window stays where the manager put it; wait until two looks agree.
    last = None
    for _ in range(40):
        origin = window.translate_coords(session.root, 0, 0)
        geometry = window.get_geometry()
        box = (-origin.x, -origin.y, geometry.width, geometry.height)
        if box == last:
            break
        last = box
        time.sleep(0.1)
    return window, last


def close(session, window, process):
    session.close(window)
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        stop(process)


def run(program, plain_window, screenshot, home):
    session = Session()
    config = os.path.join(home, "rc.xml")
    with open(config, "w") as out:
        out.write(OPENBOX_CONFIG.format(*MARGINS))
    environment = private_home(home)
    manager = subprocess.Popen(["openbox", "--sm-disable", "--config-file", config],
                               env=environment, stderr=subprocess.DEVNULL)
    try:
        screen = session.root.get_geometry()
        free = (MARGINS[0], MARGINS[1], screen.width - MARGINS[0] - MARGINS[2],
                screen.height - MARGINS[1] - MARGINS[3])
        workarea = poll.until(lambda: tuple(
            (session.property(session.root, "_NET_WORKAREA") or [])[:4]) == free)
        require(workarea, f"openbox runs and keeps {free} free for windows")

        process = subprocess.Popen([program], env=environment)
        try:
            window, box = placed(session, CAPTION)
            require(window is not None, f"the window titled '{CAPTION}' is managed")
            frame = session.property(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
            outer = (box[0] - frame[0], box[1] - frame[2], box[2] + frame[0] + frame[1],
                     box[3] + frame[2] + frame[3])
            check(outer[0] >= free[0] and outer[1] >= free[1]
                  and outer[0] + outer[2] <= free[0] + free[2]
                  and outer[1] + outer[3] <= free[1] + free[3],
                  f"the window with its frame {outer} lies in the free area {free}")
            if screenshot:
                time.sleep(0.5)  # the first paint
                os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
                session.screenshot(session.root, screenshot)
            close(session, window, process)
        finally:
            stop(process)

        stock_environment = dict(environment, QT_ENABLE_HIGHDPI_SCALING="0")
        stock = subprocess.Popen([plain_window, "Stock", str(box[2]), str(box[3])],
                                 env=stock_environment)
        try:
            stock_window, stock_box = placed(session, "Stock")
            require(stock_window is not None, "the stock window is managed")
            require(stock_box[2:] == box[2:],
                    f"the stock window has the same size ({stock_box[2]} x {stock_box[3]})")
            require(stock_box[:2] != (free[0] + frame[0], free[1] + frame[2]),
                    f"openbox places the stock window at {stock_box[:2]}, away from the "
                    "corner of the free area")
            close(session, stock_window, stock)
        finally:
            stop(stock)

        check(box[:2] == stock_box[:2],
              f"Quintaro opens at {box[:2]}, where openbox puts a stock window of its size "
              f"({stock_box[:2]})")
    finally:
        stop(manager)


def main():
    program, plain_window = sys.argv[1], sys.argv[2]
    screenshot = sys.argv[3] if len(sys.argv) > 3 else None
    with tempfile.TemporaryDirectory() as home:
        try:
            run(program, plain_window, screenshot, home)
        except Stop:
            pass
    return summary()


if __name__ == "__main__":
    sys.exit(main())
