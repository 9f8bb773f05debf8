#!/usr/bin/python3
"""Changes the desktop's resolution while Quintaro is open, the way an X11 desktop does when
a user changes the text scaling: an XSETTINGS manager (xsettingsd) announces a new Xft/DPI.
The program starts at 120 dpi; the resolution goes to 144, to 96, to 72 (below 96: nothing
changes) and back to 120. After each change the window must have the size that rescaling
its current size gives, still fixed, and every control on show must stand where rescaling
its place in its parent puts it; the labels, which size themselves to their text, must have
grown or shrunk with their fonts. The controls are read as a screen reader finds them, on
the accessibility bus.

Usage: xsettings_test.py PROGRAM [PICTURES]
  PICTURES  optional folder for a picture of the window after each change
Needs DISPLAY (an X server without an XSETTINGS manager) and a private D-Bus session;
python3 -m quintaro_harness.desktop --dpi 120 --session-bus provides both."""

import os
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from quintaro_harness import poll  # noqa: E402
from quintaro_harness.atspi import TIMEOUT, extents, find_application, read_fresh, showing, \
    wait_for  # noqa: E402
from quintaro_harness.checks import check, summary  # noqa: E402
from quintaro_harness.desktop import kill, private_home, stop  # noqa: E402
from quintaro_harness.window import CAPTION, CLIENT_AREA, scaled  # noqa: E402
from quintaro_harness.x11 import Session  # noqa: E402

# (resolution announced, resolution the layout then has)
STEPS = [(144, 144), (96, 96), (72, 96), (120, 120)]


class XSettings:
    """xsettingsd with a configuration file of its own, started and stopped by process id."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "xsettingsd.conf")
        self.process = None

    def announce(self, dpi):
        with open(self.path, "w") as out:
            out.write(f"Xft/DPI {dpi * 1024}\n")  # in 1/1024 of a dot per inch
        if self.process is None:
            self.process = subprocess.Popen(["xsettingsd", "-c", self.path],
                                            stderr=subprocess.DEVNULL)
        else:
            self.process.send_signal(signal.SIGHUP)  # reread the file and announce it

    def wait_for_owner(self, session):
        selection = session.atom("_XSETTINGS_S0")
        return poll.until(lambda: session.display.get_selection_owner(selection) != 0, TIMEOUT)

    def stop(self):
        stop(self.process)


def controls(application):
    """Every control on show below the window, keyed by its path of child indexes: its role,
    name and rectangle relative to its parent's."""
    found = {}

    def walk(accessible, path, parent_rect):
        for index in range(accessible.get_child_count()):
            child = accessible.get_child_at_index(index)
            if child is None or not showing(child):
                continue
            here = extents(child)
            relative = (here[0] - parent_rect[0], here[1] - parent_rect[1], here[2], here[3])
            found[path + (index,)] = (child.get_role(), child.get_name(), relative)
            walk(child, path + (index,), here)

    for index in range(application.get_child_count()):
        window = application.get_child_at_index(index)
        if window is not None and window.get_name() == CAPTION and showing(window):
            walk(window, (), extents(window))
    return found


# The page control lays out its row of tabs and its pages by itself, from the style and the
# tab captions' font; the rule places every other control.
LAID_OUT_BY_PAGE_CONTROL = {Atspi.Role.PAGE_TAB, Atspi.Role.PAGE_TAB_LIST,
                            Atspi.Role.LAYERED_PANE}


def is_page_stack(controls, path):
    """The page control's stack of pages, beside its row of tabs (a layered pane or a plain
    filler, depending on what screen readers are told), is placed and sized by the page
    control, as are its pages."""
    if path not in controls or controls[path][0] not in (Atspi.Role.LAYERED_PANE,
                                                         Atspi.Role.FILLER):
        return False
    return any(other[:-1] == path[:-1] and role == Atspi.Role.PAGE_TAB_LIST
               for other, (role, _, _) in controls.items())


def differences(before, after, target, current):
    """Where a control does not stand as rescaling from `current` to `target` puts it."""
    found = []
    s = lambda v: scaled(v, target, current)  # noqa: E731
    for path, (role, name, (x, y, w, h)) in before.items():
        if path not in after:
            found.append(f"{role.value_nick} '{name}' is gone")
            continue
        _, _, (x2, y2, w2, h2) = after[path]
        what = f"{role.value_nick} '{name}' at {(x2, y2, w2, h2)} from {(x, y, w, h)}"
        if role in LAID_OUT_BY_PAGE_CONTROL or is_page_stack(before, path) \
                or is_page_stack(before, path[:-1]):
            continue
        if role in (Atspi.Role.LABEL, Atspi.Role.RADIO_BUTTON):
            # A label's top and the edge it keeps are placed; its size is its text's in the
            # font, which is mapped like every other length. A level button is read as its
            # mark and caption, centred on the button's height.
            if role == Atspi.Role.LABEL:
                placed = y2 == s(y) and (x2 == s(x) or x2 + w2 == s(x + w))
            else:
                placed = x2 == s(x) and abs(y2 - s(y)) <= 1
            # The mark's height and the font's rounding to whole pixels leave a level
            # button's height a pixel more room.
            slack = 2 if role == Atspi.Role.LABEL else 3
            sized = abs(h2 - h * target / current) <= slack and \
                abs(w2 - w * target / current) <= max(3, 0.06 * w * target / current)
            if not (placed and sized):
                found.append(what)
        elif (x2, y2, w2, h2) != (s(x), s(y), s(x + w) - s(x), s(y + h) - s(y)):
            found.append(what)
    return found


def main():
    program = sys.argv[1]
    pictures = sys.argv[2] if len(sys.argv) > 2 else None
    x11 = Session()
    with tempfile.TemporaryDirectory() as home:
        settings = XSettings(home)
        settings.announce(120)
        if not check(settings.wait_for_owner(x11), "xsettingsd owns _XSETTINGS_S0"):
            settings.stop()
            return 1
        environment = dict(private_home(home, runtime=False), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_ACCESSIBILITY="1")
        environment.pop("QT_QPA_PLATFORM", None)
        process = subprocess.Popen([program], env=environment)
        try:
            session(x11, settings, process, pictures)
        finally:
            kill(process)
            settings.stop()
    return summary()


def session(x11, settings, process, pictures):
    window = x11.find_window(CAPTION, timeout=TIMEOUT)
    if not check(window is not None, "the window is mapped"):
        return
    application = find_application()
    if not check(application is not None, "the program is on the accessibility bus"):
        return
    read_fresh(application)

    def client_size():
        geometry = window.get_geometry()
        return (geometry.width, geometry.height)

    size = client_size()
    check(size == CLIENT_AREA[120], f"opens at 120 dpi with a client area of {size}")
    before = wait_for(lambda: controls(application))
    check(before is not None and len(before) > 20,
          f"the controls on show are on the bus ({0 if before is None else len(before)})")
    if pictures:
        x11.screenshot(window, os.path.join(pictures, "xsettings-120.png"))

    current = 120
    for announced, layout in STEPS:
        expected = tuple(scaled(v, layout, current) for v in size)
        settings.announce(announced)
        if announced < 96:
            time.sleep(2)  # nothing may change; give it the time a change would take
        reached = wait_for(lambda: client_size() == expected)
        seen = client_size()
        check(reached, f"Xft/DPI {announced}: client area {seen}, expected {expected}")
        hints = window.get_wm_normal_hints()
        check(hints is not None and (hints.min_width, hints.min_height) == seen
              and (hints.max_width, hints.max_height) == seen,
              f"Xft/DPI {announced}: the size is still fixed (minimum = maximum = {seen})")
        size = expected
        # The labels measure their new texts after the window has its new size: each control
        # is read until it stands where it belongs, or the time is up.
        wait_for(lambda: not differences(before, controls(application), layout, current))
        after = controls(application)
        wrong = differences(before, after, layout, current)
        check(not wrong, f"Xft/DPI {announced}: every control on show follows "
                         f"({len(before)} read; {'; '.join(wrong[:8])})")
        if pictures:
            x11.screenshot(window, os.path.join(pictures, f"xsettings-{announced}.png"))
        before, current = after, layout

    x11.close(window)
    status = process.wait(timeout=TIMEOUT)
    check(status == 0, f"exit status {status} after closing")


if __name__ == "__main__":
    sys.exit(main())
