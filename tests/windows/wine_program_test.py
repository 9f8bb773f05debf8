#!/usr/bin/python3
"""Starts Quintaro.exe under Wine, in a fresh prefix whose Windows resolution (LogPixels) is
DPI, from a folder on C: as a user would, and checks what a user sees: the window with its
title and client size, fully on the screen; the arrow keys on the row of tabs go from page to
page (a picture of each is saved); a wrong answer typed with Enter gives the red
verdict and counts on the lower counter, a right one typed with Ctrl+M the green verdict on
the upper counter; closing the window ends the program with status 0.

Usage: wine_program_test.py QUINTARO_EXE DPI SCREENSHOT_FOLDER
(DISPLAY must name a running X server of 1280 x 1024 without a window manager)"""

import os
import sys
import time

from quintaro_harness import poll
from quintaro_harness.checks import check, summary
from quintaro_harness.desktop import kill
from quintaro_harness.window import CAPTION, CLIENT_AREA, GREEN, PAGES, RED
from quintaro_harness.x11 import Session
from winesession import WinePrefix

SCREEN = (1280, 1024)
# A verdict in bold capitals adds hundreds of pixels of its colour at any resolution.
VERDICT_PIXELS = 200


def wait_for(predicate, timeout):
    return poll.until(predicate, timeout)


class Window:
    def __init__(self, session, window):
        self.session, self.window = session, window

    def colour(self, rgb):
        return self.session.count_pixels(self.window, rgb)

    def picture(self):
        return self.session.pixels(self.window)

    def next_page(self, key):
        """Presses the key on the row of tabs; true once the window shows another picture
        that has stopped changing."""
        before = self.picture()
        self.session.keys(key)
        if not wait_for(lambda: self.picture() != before, timeout=5):
            return False
        settled = self.picture()
        while wait_for(lambda: self.picture() != settled, timeout=0.3):
            settled = self.picture()
        return True

    def answer(self, text, confirm):
        """Types the answer and the confirming key; returns the verdict colour that shows
        ("green", "red") or None, and waits until the verdict has gone again."""
        green, red = self.colour(GREEN), self.colour(RED)
        self.session.keys(*list(text), confirm)
        verdict = wait_for(lambda: ("green" if self.colour(GREEN) > green + VERDICT_PIXELS else
                                    "red" if self.colour(RED) > red + VERDICT_PIXELS else None),
                           timeout=5)
        # The verdict stays about a second.
        wait_for(lambda: self.colour(GREEN) < green + VERDICT_PIXELS
                 and self.colour(RED) < red + VERDICT_PIXELS, timeout=5)
        return verdict


def main():
    exe, dpi, shots = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    os.makedirs(shots, exist_ok=True)
    session = Session()
    with WinePrefix(log_pixels=dpi) as wine:
        process = wine.start(wine.put_program(exe))
        try:
            found = session.find_window(CAPTION, timeout=120)
            if not check(found is not None, f"a window titled '{CAPTION}' is mapped"):
                return
            window = Window(session, found)
            geometry = found.get_geometry()
            check((geometry.width, geometry.height) == CLIENT_AREA[dpi],
                  f"client area {geometry.width} x {geometry.height} at LogPixels {dpi}")
            origin = found.translate_coords(session.root, 0, 0)
            left, top = -origin.x, -origin.y
            check(left >= 0 and top >= 0 and left + geometry.width <= SCREEN[0]
                  and top + geometry.height <= SCREEN[1],
                  f"the window lies on the {SCREEN[0]} x {SCREEN[1]} screen (at {left},{top})")
            # Let the first paint finish before the picture.
            time.sleep(1)
            session.screenshot(found, os.path.join(shots, f"wine-dpi{dpi}.png"))

            green_start, red_start = window.colour(GREEN), window.colour(RED)
            session.focus(found)
            # Every page, to be looked at beside the Linux window; the arrow keys on the row of
            # tabs go from page to page and back to "Addition".
            for page in (page.lower() for page in PAGES[1:]):
                if not check(window.next_page("Right"), f"Right arrow: the page {page} shows"):
                    break
                session.screenshot(found, os.path.join(shots, f"wine-dpi{dpi}-{page}.png"))
            for _ in PAGES[1:]:
                window.next_page("Left")
            # From the row of tabs to the entry field of "Addition".
            session.keys("Tab", "Tab", "Tab")
            check(window.answer("999", "Return") == "red",
                  "999 and Enter: the red verdict")
            # "noch keine" has become "1" on the lower counter, in red.
            check(window.colour(RED) < red_start,
                  f"the lower counter counts the wrong answer ({red_start} -> "
                  f"{window.colour(RED)} red pixels)")
            # A sum of two numbers from 0 to 10: one of 0 to 20 is right, the others wrong.
            verdicts = []
            for candidate in range(21):
                verdict = window.answer(str(candidate), "ctrl+m")
                verdicts.append(verdict)
                if verdict != "red":
                    break
            check(verdicts[-1] == "green" and verdicts.count("green") == 1,
                  f"answers with Ctrl+M: red until the right sum, then green ({verdicts})")
            check(window.colour(GREEN) < green_start,
                  f"the upper counter counts the right answer ({green_start} -> "
                  f"{window.colour(GREEN)} green pixels)")
            session.screenshot(found, os.path.join(shots, f"wine-dpi{dpi}-answered.png"))

            session.close(found)
            status = process.wait(timeout=60)
            check(status == 0, f"exit status {status} after closing")
        finally:
            kill(process)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
