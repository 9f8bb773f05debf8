#!/usr/bin/python3
"""Takes the pictures of Quintaro's seven pages for the README, as a user would see them: it
starts the program, moves from page to page with the arrow keys on the row of tabs, answers the
addition task once (correctly, so the green verdict shows) and saves each page's window as PNG.

Usage: screenshots.py PROGRAM OUT_DIR
DISPLAY must name a running X server; for the correct answer, DBUS_SESSION_BUS_ADDRESS must
name a session bus on which the accessibility bus can start (dbus-run-session), since the
task is read the way a screen reader reads it."""

import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "x11"))
from x11session import Session, write_png  # noqa: E402
from Xlib import X  # noqa: E402

PAGES = ["addition", "subtraktion", "multiplikation", "division", "wurzeln", "quadratzahlen",
         "primzahlen"]
GREEN = (0, 128, 0)


def grab(window):
    geometry = window.get_geometry()
    image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    return geometry.width, geometry.height, image.data


def settle(window, unlike=None, timeout=10.0):
    """The window's picture once it differs from `unlike` and has stopped changing."""
    deadline = time.monotonic() + timeout
    last = grab(window)
    while time.monotonic() < deadline:
        time.sleep(0.15)
        now = grab(window)
        if now[2] == last[2] and (unlike is None or now[2] != unlike):
            return now
        last = now
    raise RuntimeError("the window did not change or did not settle")


def count(picture, rgb):
    _, _, data = picture
    pattern = bytes((rgb[2], rgb[1], rgb[0]))
    return sum(1 for i in range(0, len(data), 4) if data[i:i + 3] == pattern)


def addition_task():
    """The two numbers of the addition task on show, read from the accessibility tree (the
    answer field describes the task as a sentence), or None when there is no such tree."""
    try:
        import dbus
        session_bus = dbus.SessionBus()
        address = session_bus.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
            dbus_interface="org.a11y.Bus")
        bus = dbus.bus.BusConnection(address)
    except Exception as error:  # no session bus, no accessibility bus
        print(f"no accessibility bus ({error})", file=sys.stderr)
        return None

    accessible = "org.a11y.atspi.Accessible"

    def walk(name, path, depth):
        node = bus.get_object(name, path)
        description = node.Get(accessible, "Description",
                               dbus_interface="org.freedesktop.DBus.Properties")
        found = re.fullmatch(r"(\d+) plus (\d+) ist gleich", str(description))
        if found:
            return int(found.group(1)), int(found.group(2))
        if depth > 12:
            return None
        for child_name, child_path in node.GetChildren(dbus_interface=accessible):
            result = walk(str(child_name), str(child_path), depth + 1)
            if result:
                return result
        return None

    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        try:
            task = walk("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", 0)
            if task:
                return task
        except dbus.DBusException:
            pass
        time.sleep(0.5)
    return None


def main():
    program, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    session = Session()
    with tempfile.TemporaryDirectory() as home:
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        environment = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        process = subprocess.Popen([program], env=environment)
        try:
            window = session.find_window("Quintaro", timeout=30)
            if window is None:
                sys.exit("no window titled 'Quintaro'")
            session.focus(window)
            pictures = {0: settle(window)}
            # The row of tabs has the focus at start; Right moves to the next page.
            for page in range(1, len(PAGES)):
                session.keys("Right")
                pictures[page] = settle(window, unlike=pictures[page - 1][2])

            # Back to the first page, to the answer field (level buttons, then the field),
            # the right sum, Enter: the verdict shows for about a second.
            session.keys(*["Left"] * (len(PAGES) - 1))
            settle(window, unlike=pictures[len(PAGES) - 1][2])
            task = addition_task()
            if task is None:
                print("the addition task could not be read: its page is shown without verdict")
            else:
                green_before = count(grab(window), GREEN)
                session.keys("Tab", "Tab", "Tab", *str(sum(task)), "Return")
                deadline = time.monotonic() + 5
                while time.monotonic() < deadline:
                    picture = grab(window)
                    if count(picture, GREEN) > green_before + 200:
                        pictures[0] = picture
                        print(f"answered {task[0]} + {task[1]} = {sum(task)}")
                        break
                else:
                    print("the verdict was not caught: the first page is shown without it")

            for page, name in enumerate(PAGES):
                path = os.path.join(out_dir, f"{page + 1}-{name}.png")
                write_png(path, *pictures[page])
                print(path)
            session.close(window)
            process.wait(timeout=30)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()


if __name__ == "__main__":
    main()
