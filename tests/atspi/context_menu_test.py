#!/usr/bin/python3
"""Right-clicks the answer field of the real program with the mouse, as a child would, and
reads the context menu that opens from the accessibility bus (AT-SPI), as a screen reader
would: its entries are in German, like every other word of the window. A picture of the
open menu is saved.

Usage: context_menu_test.py PROGRAM [SCREENSHOT]
Needs a running X server (DISPLAY) and a private D-Bus session (DBUS_SESSION_BUS_ADDRESS);
python3 -m quintaro_harness.desktop --session-bus provides both."""

import os
import subprocess
import sys
import tempfile

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from quintaro_harness.atspi import TIMEOUT, children, descendants, find_application, \
    wait_for  # noqa: E402
from quintaro_harness.checks import check, require, Stop, summary  # noqa: E402
from quintaro_harness.desktop import private_home, stop  # noqa: E402
from quintaro_harness.window import CAPTION, SPOKEN  # noqa: E402
from quintaro_harness.x11 import Session  # noqa: E402

# What a German desktop program's text field offers on a right click.
GERMAN = ["Rückgängig", "Wiederherstellen", "Ausschneiden", "Kopieren", "Einfügen", "Löschen",
          "Alles auswählen"]
ENGLISH = ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"]


class MenusShown:
    """Every menu that the bus reports as coming on show: a popup is no child of the
    program's window on the bus, and a screen reader learns of it by this event."""

    def __init__(self):
        self.menus = []
        self.listener = Atspi.EventListener.new(self._on_event)
        self.listener.register("object:state-changed:showing")

    def _on_event(self, event):
        if event.detail1 and event.source is not None and \
                event.source.get_role() in (Atspi.Role.POPUP_MENU, Atspi.Role.MENU):
            self.menus.append(event.source)

    def last(self):
        return self.menus[-1] if self.menus else None


def run(program, screenshot):
    with tempfile.TemporaryDirectory() as home:
        # The runtime folder stays the D-Bus session's own (the harness desktop makes it).
        # LANGUAGE and LANG in English: the German comes from the program, not the session.
        environment = dict(private_home(home, runtime=False), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_ACCESSIBILITY="1", LANG="C.UTF-8", LANGUAGE="en")
        process = subprocess.Popen([program], env=environment)
        try:
            application = find_application()
            require(application is not None, "the program is found on the accessibility bus")
            x11 = Session()
            window = x11.find_window(CAPTION, timeout=TIMEOUT)
            require(window is not None, "the window is mapped")
            x11.focus(window)
            field = wait_for(lambda: next(
                (a for a in descendants(application)
                 if a.get_role() == Atspi.Role.TEXT and a.get_name() == SPOKEN["entry"]), None))
            require(field is not None, "the answer field of 'Addition' is on the bus")
            shown = MenusShown()
            box = field.get_extents(Atspi.CoordType.SCREEN)
            subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2),
                            str(box.y + box.height // 2), "click", "3"], check=True)
            menu = wait_for(shown.last)
            require(menu is not None, "a right click on the field opens a menu on the bus")
            entries = [item.get_name() for item in children(menu)
                       if item.get_role() == Atspi.Role.MENU_ITEM]
            words = [entry.split("\t")[0] for entry in entries]
            check(words == GERMAN, f"the menu reads {entries}")
            check(not set(words) & set(ENGLISH), "no entry is in English")
            if screenshot:
                os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
                x11.screenshot(x11.root, screenshot)
            x11.keys("Escape")
        finally:
            stop(process, TIMEOUT)


def main():
    try:
        run(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
    except Stop:
        pass
    return summary()


if __name__ == "__main__":
    sys.exit(main())
