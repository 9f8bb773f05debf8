#!/usr/bin/python3
"""Takes the pictures of Quintaro's seven pages for the README, as a user would see them: it
starts the program, moves from page to page with the arrow keys on the row of tabs, answers the
addition task once (correctly, so the green verdict shows) and saves each page's window as PNG.

Usage: screenshots.py PROGRAM OUT_DIR
DISPLAY must name a running X server; for the correct answer, DBUS_SESSION_BUS_ADDRESS must
name a session bus on which the accessibility bus can start, since the task is read the way a
screen reader reads it. make-screenshots.sh provides both, and the harness (PYTHONPATH)."""

import os
import subprocess
import sys
import tempfile

from quintaro_harness import pictures, poll
from quintaro_harness.desktop import kill
from quintaro_harness.window import CAPTION, GREEN, PAGES, answer, task_numbers
from quintaro_harness.x11 import Session


def grab(session, window):
    """The window as a picture."""
    return session.picture(window)


def settle(session, window, unlike=None, timeout=10.0):
    """The window's picture once it differs from `unlike` and has stopped changing."""
    picture, settled = poll.steady(lambda: grab(session, window), timeout, interval=0.15,
                                   unlike=unlike)
    if not settled:
        raise RuntimeError("the window did not change or did not settle")
    return picture


def addition_task():
    """The two numbers of the addition task on show, read from the accessibility tree (the
    answer field describes the task as a sentence), or None when there is no such tree."""
    try:
        from quintaro_harness import atspi
    except (ImportError, ValueError) as error:  # no AT-SPI bindings
        print(f"no accessibility bus ({error})", file=sys.stderr)
        return None
    application = atspi.find_application(timeout=20)
    if application is None:
        print("the program is not on the accessibility bus", file=sys.stderr)
        return None

    def task():
        for accessible in atspi.descendants(application, only_showing=False):
            numbers = task_numbers(PAGES[0], accessible.get_description())
            if numbers:
                return numbers
        return None
    return atspi.wait_for(task, 20)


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
            window = session.find_window(CAPTION, timeout=30)
            if window is None:
                sys.exit(f"no window titled '{CAPTION}'")
            session.focus(window)
            shots = {0: settle(session, window)}
            # The row of tabs has the focus at start; Right moves to the next page.
            for page in range(1, len(PAGES)):
                session.keys("Right")
                shots[page] = settle(session, window, unlike=shots[page - 1])

            # Back to the first page, to the answer field (level buttons, then the field),
            # the right sum, Enter: the verdict shows for about a second.
            session.keys(*["Left"] * (len(PAGES) - 1))
            settle(session, window, unlike=shots[len(PAGES) - 1])
            task = addition_task()
            if task is None:
                print("the addition task could not be read: its page is shown without verdict")
            else:
                right = answer(PAGES[0], task)
                green_before = pictures.count_colour(grab(session, window), GREEN)
                session.keys("Tab", "Tab", "Tab", *str(right), "Return")

                def verdict_shown():
                    picture = grab(session, window)
                    return picture if pictures.count_colour(picture, GREEN) > green_before + 200 \
                        else None
                picture = poll.until(verdict_shown, 5)
                if picture:
                    shots[0] = picture
                    print(f"answered {task[0]} + {task[1]} = {right}")
                else:
                    print("the verdict was not caught: the first page is shown without it")

            for page, name in enumerate(PAGES):
                path = os.path.join(out_dir, f"{page + 1}-{name.lower()}.png")
                pictures.save(shots[page], path)
                print(path)
            session.close(window)
            process.wait(timeout=30)
        finally:
            kill(process)


if __name__ == "__main__":
    main()
