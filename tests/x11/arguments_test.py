#!/usr/bin/python3
"""Starts Quintaro on a real X server once without arguments and then with Qt's own
command-line options, and finds the same window every time: the same title, class, place,
size, fixed size, icon and the same pixels in the part of the window that shows no random
task (row of tabs, level frame, summary panel), so neither the layout direction nor the
style nor the colours changed. It still opens where the environment says, and closes with
status 0.

Usage: arguments_test.py PROGRAM   (DISPLAY must name a running X server at 120 dpi)"""

import hashlib
import os
import subprocess
import sys
import tempfile

from quintaro_harness import poll
from quintaro_harness.checks import check, summary
from quintaro_harness.desktop import kill, private_home
from quintaro_harness.window import CAPTION
from quintaro_harness.x11 import Session


def argument_cases(scratch):
    """Qt's options, each with a value that would show if Qt acted on it."""
    stylesheet = os.path.join(scratch, "fremd.qss")
    with open(stylesheet, "w") as out:
        out.write("* { background: #ff00ff; color: #00ffff; font-size: 30px; }\n")
    icon = os.path.join(scratch, "fremd.xpm")
    with open(icon, "w") as out:
        out.write('/* XPM */\nstatic char *i[] = {"2 2 1 1", ". c #00ff00", "..", ".."};\n')
    return [
        ["-reverse"],
        ["-style", "windows"],
        ["-style=windows"],
        ["-stylesheet", stylesheet],
        ["-stylesheet=" + stylesheet],
        ["-platform", "offscreen"],
        ["-platform=offscreen"],
        ["-qwindowgeometry", "300x200+40+50"],
        ["-geometry", "300x200+40+50"],
        ["-qwindowtitle", "Fremd"],
        ["-title", "Fremd"],
        ["-qwindowicon", icon],
        ["-icon", icon],
        ["-name", "fremd"],
        ["-display", ":4711"],
        ["-platformtheme", "xdgdesktopportal"],
        ["-session", "fremd_1"],
        ["-widgetcount", "-nograb", "-sync"],
        ["-reverse", "-style", "windows", "--level", "5", "datei.txt", "-"],
    ]


def settled_pixels(session, window, width, height, timeout=10.0):
    """The pixels of the window's top `height` rows once painting has come to rest: the
    same picture three times in a row, a tenth of a second apart."""
    pixels, _ = poll.steady(lambda: session.pixels(window, width, height), timeout,
                            interval=0.1, repeats=3)
    return pixels


def observe(session, program, arguments, environment):
    """What the desktop sees of the window that `program arguments` opens; closes it."""
    process = subprocess.Popen([program, *arguments], env=environment,
                               stderr=subprocess.PIPE, text=True)
    seen = {}
    try:
        window = session.find_window(CAPTION, timeout=30)
        if not check(window is not None, f"{arguments}: a window titled '{CAPTION}' is mapped"):
            return None
        geometry = window.get_geometry()
        origin = session.root.translate_coords(window, 0, 0)
        hints = window.get_wm_normal_hints()
        icon = session.property_once_set(window, "_NET_WM_ICON")
        top = geometry.height * 3 // 10  # above the task heading: nothing random there
        pixels = settled_pixels(session, window, geometry.width, top)
        seen = {
            "title": session.title(window),
            "class": tuple(window.get_wm_class() or ()),
            "place": (origin.x, origin.y),
            "size": (geometry.width, geometry.height),
            "limits": None if hints is None else (hints.min_width, hints.min_height,
                                                  hints.max_width, hints.max_height),
            "icon": None if icon is None else hashlib.sha256(repr(list(icon)).encode()).hexdigest(),
            "pixels": hashlib.sha256(pixels).hexdigest(),
        }
        session.close(window)
        seen["status"] = process.wait(timeout=30)
    finally:
        kill(process)
        seen["stderr"] = process.stderr.read()
    return seen


def main():
    program = sys.argv[1]
    session = Session()
    with tempfile.TemporaryDirectory() as scratch:
        environment = private_home(os.path.join(scratch, "home"))
        os.makedirs(environment["HOME"], exist_ok=True)
        environment.pop("QT_QPA_PLATFORM", None)
        environment.pop("WAYLAND_DISPLAY", None)

        plain = observe(session, program, [], environment)
        if plain is None:
            return 1
        print(f"without arguments: {dict((k, v) for k, v in plain.items() if k != 'stderr')}")
        check(plain["status"] == 0, f"without arguments: exit status {plain['status']}")

        cases = [(arguments, {}) for arguments in argument_cases(scratch)]
        # The environment still chooses the platform; an argument does not overrule it.
        cases.append((["-platform", "offscreen"], {"QT_QPA_PLATFORM": "xcb"}))
        for arguments, extra in cases:
            seen = observe(session, program, arguments, dict(environment, **extra))
            if seen is None:
                continue
            label = f"{arguments}{' with ' + str(extra) if extra else ''}"
            for fact in ("title", "class", "place", "size", "limits", "icon", "pixels"):
                check(seen[fact] == plain[fact],
                      f"{label}: {fact} as without arguments ({seen[fact]})")
            check(seen["status"] == 0, f"{label}: exit status {seen['status']} after closing")
            check(seen["stderr"] == plain["stderr"],
                  f"{label}: prints nothing of its own ({seen['stderr'].strip()!r})")
    return summary()


if __name__ == "__main__":
    sys.exit(main())
