#!/usr/bin/python3
"""Starts Quintaro.exe under Wine, types an answer, right-clicks the answer field with the
mouse as a child would and reads the context menu that opens off the screen with Tesseract's
German model (Wine offers no accessibility bus to ask): its entries are in German, like every
other word of the window. The picture of the menu is saved.

Usage: wine_context_menu_test.py QUINTARO_EXE SCREENSHOT_FOLDER
(DISPLAY must name a running X server without a window manager, at 120 pixels per inch)"""

import os
import subprocess
import sys
import time

from PIL import Image, ImageChops

from quintaro_harness import ocr, poll
from quintaro_harness.checks import check, summary
from quintaro_harness.window import CAPTION, RECTANGLES
from quintaro_harness.x11 import Session
from winesession import WinePrefix

# The middle of the answer field of "Addition" in the window's client area at 120 pixels per
# inch: the page stands at 14,39 in the window, below the row of tabs (as the accessibility
# bus gives it on Linux).
_PAGE = (14, 39)
_ENTRY = RECTANGLES["addition"]["entry"]
FIELD_CENTRE = (_PAGE[0] + _ENTRY[0] + _ENTRY[2] // 2, _PAGE[1] + _ENTRY[1] + _ENTRY[3] // 2)
# What a German program's text field offers on a right click, and the English of Qt itself.
GERMAN = ["Rückgängig", "Wiederherstellen", "Ausschneiden", "Kopieren", "Einfügen", "Löschen",
          "Alles auswählen"]
ENGLISH = ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"]


def screen(session):
    return session.picture(session.root)


def read_text(picture):
    """What Tesseract's German model reads in `picture`, one line per entry."""
    larger = picture.resize((picture.width * 3, picture.height * 3), Image.LANCZOS)
    return ocr.read_text(larger.convert("L"), layout="6", language="deu")


def main():
    exe, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    session = Session()
    with WinePrefix(log_pixels=120) as wine:
        process = wine.start(wine.put_program(exe))
        try:
            found = session.find_window(CAPTION, timeout=120)
            if not check(found is not None, f"a window titled '{CAPTION}' is mapped"):
                return summary()
            origin = found.translate_coords(session.root, 0, 0)
            x, y = -origin.x + FIELD_CENTRE[0], -origin.y + FIELD_CENTRE[1]
            time.sleep(1)  # the first paint
            session.focus(found)
            # An answer in the field, so that most entries are on offer rather than greyed.
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
            session.keys("1", "2")
            time.sleep(0.5)
            before = screen(session)
            subprocess.run(["xdotool", "click", "3"], check=True)
            # The menu is what the click added to the screen.
            box = poll.until(lambda: ImageChops.difference(screen(session), before).getbbox(),
                           timeout=10)
            if not check(box is not None, "a right click on the field opens a menu"):
                return summary()
            time.sleep(0.5)  # the menu's own paint
            after = screen(session)
            box = ImageChops.difference(after, before).getbbox()
            menu = after.crop(box)
            menu.save(os.path.join(shots, "wine-context-menu.png"))
            after.save(os.path.join(shots, "wine-context-menu-screen.png"))
            text = read_text(menu)
            print(text, flush=True)
            for word in GERMAN:
                check(word.lower() in text.lower(), f"the menu reads '{word}'")
            english = [word for word in ENGLISH if word.lower() in text.lower()]
            check(english == [], f"no entry is in English ({english})")
            session.keys("Escape")
            session.close(found)
            status = process.wait(timeout=60)
            check(status == 0, f"exit status {status} after closing")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    return summary()


if __name__ == "__main__":
    sys.exit(main())
