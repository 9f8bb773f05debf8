#!/usr/bin/python3
"""Starts Quintaro on a real X server as a user would and checks what the desktop sees:
the window opens at once with its title, size and icon, cannot be resized or maximised,
ignores command-line arguments, and closes with status 0 at any moment, also while a
verdict is on show, leaving no file and no process behind: in a session without a session
bus (as after a plain startx, in a kiosk or under xvfb-run, where libdbus could autolaunch
one through dbus-launch) and in one with a session bus, as on a desktop.

Usage: session_test.py PROGRAM DPI   (DISPLAY must name a running X server)"""

import os
import signal
import subprocess
import sys
import tempfile
import uuid

from quintaro_harness import poll
from quintaro_harness.checks import check, summary
from quintaro_harness.desktop import SessionBus, command_line, kill, private_home
from quintaro_harness.window import CAPTION, CLIENT_AREA, RED
from quintaro_harness.x11 import Session


def files_below(folder):
    found = []
    for base, _, names in os.walk(folder):
        found += [os.path.relpath(os.path.join(base, name), folder) for name in names]
    return sorted(found)


def tagged_processes(tag):
    """Every process that still carries `tag` in its environment: the program and whatever it
    started, even after such a process left it for a parent of its own."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if tag in environ.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:  # gone meanwhile, or not ours to read
            continue
    return found


def without_session_bus(environment):
    for name in ("DBUS_SESSION_BUS_ADDRESS", "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE"):
        environment.pop(name, None)
    return environment


# How a session bus is announced to the program: not at all, by the variable, or by its
# socket in the runtime folder (how systemd's user session announces it).
NO_BUS, BUS_BY_VARIABLE, BUS_IN_RUNTIME_FOLDER = "without session bus", \
    "with session bus by variable", "with session bus in the runtime folder"


def run_once(program, dpi, arguments, answer_before_close, announce=NO_BUS):
    session = Session()
    label = f"{arguments} {announce}"
    tag = f"QUINTARO_SESSION_TEST={uuid.uuid4()}"
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as bus_folder:
        environment = without_session_bus(private_home(home))
        bus = None
        if announce == BUS_BY_VARIABLE:
            bus = SessionBus(f"unix:dir={bus_folder}", stderr=subprocess.DEVNULL)
            environment["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        elif announce == BUS_IN_RUNTIME_FOLDER:
            bus = SessionBus(f"unix:path={environment['XDG_RUNTIME_DIR']}/bus",
                             stderr=subprocess.DEVNULL)
        name, value = tag.split("=")
        environment[name] = value
        process = subprocess.Popen([program, *arguments], env=environment)
        try:
            window = session.find_window(CAPTION, timeout=30)
            check(window is not None, f"{label}: a window titled '{CAPTION}' is mapped")
            if window is None:
                return
            if bus:
                check(process.pid in bus.client_pids(),
                      f"{label}: the program is connected to the session bus")
            geometry = window.get_geometry()
            check((geometry.width, geometry.height) == CLIENT_AREA[dpi],
                  f"{label}: client area {geometry.width} x {geometry.height} at {dpi} dpi")

            hints = window.get_wm_normal_hints()
            check(hints is not None and hints.min_width == hints.max_width == geometry.width
                  and hints.min_height == hints.max_height == geometry.height,
                  f"{label}: the size is fixed (minimum = maximum), so it cannot be "
                  "resized or maximised")

            wm_class = window.get_wm_class()
            check(wm_class is not None and "quintaro" in [part.lower() for part in wm_class],
                  f"{label}: WM_CLASS names the program ({wm_class})")

            icon = session.property_once_set(window, "_NET_WM_ICON")
            sizes = []
            position = 0
            while icon is not None and position + 2 <= len(icon):
                width, height = icon[position], icon[position + 1]
                sizes.append((width, height))
                position += 2 + width * height
            check((16, 16) in sizes and (256, 256) in sizes,
                  f"{label}: the window carries the program icon ({sizes})")

            if answer_before_close:
                # Tab from the row of tabs to the entry field, a wrong answer, Enter: the
                # verdict is on show in red and the timer runs when the window is closed.
                red_before = session.count_pixels(window, RED)
                session.focus(window)
                session.keys("Tab", "Tab", "Tab", "9", "9", "9", "Return")
                # The keys are on their way: the verdict shows once the program has read
                # them, for about a second.
                counts = []

                def verdict_shown():
                    counts.append(session.count_pixels(window, RED))
                    return counts[-1] > red_before + 200
                poll.until(verdict_shown, timeout=5)
                red_after = counts[-1]
                check(red_after > red_before + 200,
                      f"{label}: the red verdict is on show ({red_before} -> {red_after} "
                      "red pixels)")
            session.close(window)
            status = process.wait(timeout=30)
            check(status == 0, f"{label}: exit status {status} after closing")
        finally:
            kill(process)
            survivors = tagged_processes(tag.encode())
            check(survivors == [], f"{label}: no process it started outlives it "
                  f"({[command_line(pid) or '?' for pid in survivors]})")
            for pid in survivors:
                os.kill(pid, signal.SIGKILL)
            if bus:
                bus.stop()
        # The toolkit keeps its font cache; the program itself writes nothing.
        left = [name for name in files_below(home) if not name.startswith("cache/fontconfig/")]
        check(left == [], f"{label}: no file left behind ({left})")


def main():
    program, dpi = sys.argv[1], int(sys.argv[2])
    run_once(program, dpi, [], answer_before_close=False)
    run_once(program, dpi, ["--level", "5", "datei.txt", "-"], answer_before_close=True)
    run_once(program, dpi, [], answer_before_close=True, announce=BUS_BY_VARIABLE)
    run_once(program, dpi, [], answer_before_close=False, announce=BUS_IN_RUNTIME_FOLDER)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
