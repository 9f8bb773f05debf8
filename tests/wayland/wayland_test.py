#!/usr/bin/python3
"""Starts Quintaro under a Weston compositor of its own and checks that it runs there as a
native Wayland client, at the compositor's scale:

- it talks Wayland itself (its own requests, WAYLAND_DEBUG), with no X server offered, or
  with one offered as well (a desktop that runs Xwayland offers both);
- its client area is 678 x 365 (the layout at 96 dpi), minimum = maximum size, and at scale
  2 it draws a buffer of twice its size with buffer scale 2, so it is drawn at the screen's
  full resolution instead of being stretched;
- on Weston's screen the window takes exactly that many pixels;
- its title bar offers minimise and close, and no maximise (read on the accessibility bus);
- (where Weston has a keyboard) a right answer typed with Enter shows the green verdict,
  a double click on the title bar changes nothing, its minimise button hides the window
  (at scale 1) and its close button ends the program with status 0 (at scale 2).

Weston's headless backend has no keyboard or mouse; its X11 backend, inside a private Xvfb,
has both. Usage: wayland_test.py headless|x11 SCALE PROGRAM [PICTURES]
  PICTURES  optional folder for pictures of the window as Weston shows it
It needs a private D-Bus session (python3 -m quintaro_harness.desktop --no-x-server
--session-bus gives one): the title bar, the client area and the task are read through the
accessibility bus, as a screen reader reads them."""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
from PIL import ImageChops  # noqa: E402

from quintaro_harness import poll  # noqa: E402
from quintaro_harness.atspi import descendants, extents, find_application, showing  # noqa: E402
from quintaro_harness.checks import check, require, Stop, summary  # noqa: E402
from quintaro_harness.desktop import StartError, XServer, kill, private_home, stop  # noqa: E402
from quintaro_harness.pictures import count_colour, read as read_png  # noqa: E402
from quintaro_harness.window import CAPTION, CLIENT_AREA, GREEN, PAGES, SPOKEN, answer, \
    task_numbers  # noqa: E402

TIMEOUT = poll.TIMEOUT
CLIENT = CLIENT_AREA[96]  # the layout at the 96 dpi that Qt reports on Wayland
OUTPUT = (1000, 720)  # Weston's output in logical pixels
BACKGROUND = bytes((0x33, 0x66, 0x99))  # the desktop behind the window


def wait_until(probe):
    return poll.until(probe, TIMEOUT)


def same_picture(one, other):
    return ImageChops.difference(one, other).getbbox() is None


# ---- pictures -----------------------------------------------------------------------------

def changed_box(before, after, top):
    """The smallest box (left, top, right, bottom) around the pixels that differ, below row
    `top`, or None."""
    width, height = before.size
    region = (0, top, width, height)
    box = ImageChops.difference(before.crop(region), after.crop(region)).getbbox()
    return None if box is None else (box[0], box[1] + top, box[2], box[3] + top)


# ---- the compositor -----------------------------------------------------------------------

class Weston:
    """Weston on a socket of its own, in a private runtime folder; X11 backend on a private
    Xvfb. Started and stopped by process id."""

    def __init__(self, backend, scale, folder):
        self.folder = folder
        self.runtime = os.path.join(folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.socket = f"quintaro-test-{os.getpid()}"
        self.environment = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        self.environment.pop("WAYLAND_DISPLAY", None)
        self.environment.pop("DISPLAY", None)
        self.xvfb = None
        if backend == "x11":
            screen = (OUTPUT[0] * scale + 64, OUTPUT[1] * scale + 64)
            try:
                self.xvfb = XServer(screen=screen, environment=self.environment)
            except StartError as error:
                require(False, f"Xvfb started ({error})")
            self.environment["DISPLAY"] = self.xvfb.display
        config = os.path.join(folder, "weston.ini")
        with open(config, "w") as out:
            out.write("[input-method]\npath=\n")  # no on-screen keyboard over the window
            # A background of a colour of our own, to know when the shell has drawn it.
            out.write(f"[shell]\nbackground-color=0xff{BACKGROUND.hex()}\n")
        self.process = subprocess.Popen(
            ["weston", f"--backend={backend}-backend.so", f"--socket={self.socket}",
             f"--config={config}", "--idle-time=0", "--use-pixman", "--debug",
             f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}", f"--scale={scale}"],
            env=self.environment, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(folder, "weston.log"), "w"))
        require(wait_until(lambda: os.path.exists(os.path.join(self.runtime, self.socket))),
                f"Weston listens on its own socket {self.socket}")
        self.environment["WAYLAND_DISPLAY"] = self.socket

    def picture(self, name):
        """Weston's screen, as weston-screenshooter takes it (allowed with --debug)."""
        folder = os.path.join(self.folder, "shot")
        os.makedirs(folder, exist_ok=True)
        for old in glob.glob(os.path.join(folder, "*.png")):
            os.remove(old)
        subprocess.run(["weston-screenshooter"], cwd=folder, env=self.environment, check=True,
                       timeout=TIMEOUT)
        taken = glob.glob(os.path.join(folder, "*.png"))
        if len(taken) != 1:
            require(False, f"weston-screenshooter took a picture ({name})")
        path = os.path.join(self.folder, name)
        shutil.move(taken[0], path)
        return path

    def desktop_picture(self, name):
        """The empty desktop, once the shell has drawn its background: on a busy machine its
        first pictures are still black."""
        def drawn():
            picture = read_png(self.picture(name))
            corner = picture.getpixel((0, picture.height - 1))[:3]  # the pointer is far right
            return corner == tuple(BACKGROUND)
        require(wait_until(drawn), "the shell has drawn the desktop's background")
        return self.settled_picture(name)

    def settled_picture(self, name):
        """The screen once drawing has come to rest: the same picture twice in a row."""
        picture, _ = poll.steady(lambda: read_png(self.picture(name)), TIMEOUT, interval=0.3,
                                 same=same_picture)
        return picture

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.environment, check=True)

    def stop(self):
        stop(self.process, TIMEOUT)
        if self.xvfb is not None:
            stop(self.xvfb.process, TIMEOUT)


# ---- what the program asked Weston for ----------------------------------------------------

def requests(log_path):
    """The program's last request of each kind that tells its size, from WAYLAND_DEBUG."""
    text = open(log_path, errors="replace").read()
    found = {}
    patterns = {
        "min": r"-> xdg_toplevel@\d+\.set_min_size\((\d+), (\d+)\)",
        "max": r"-> xdg_toplevel@\d+\.set_max_size\((\d+), (\d+)\)",
        "geometry": r"-> xdg_surface@\d+\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)",
        "buffer": r"-> wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+),",
        "scale": r"-> wl_surface@\d+\.set_buffer_scale\((\d+)\)",
        "title": r'-> xdg_toplevel@\d+\.set_title\("([^"]*)"\)',
        "attach": r"-> wl_surface@\d+\.attach\(wl_buffer@\d+",
        "output scale": r"wl_output@\d+\.scale\((\d+)\)",
    }
    for name, pattern in patterns.items():
        matches = re.findall(pattern, text)
        if matches:
            last = matches[-1]
            found[name] = tuple(int(v) for v in last) if isinstance(last, tuple) else \
                (int(last) if last.isdigit() else last)
    return found


def title_bar_buttons(application):
    """The push buttons of the title bar, by name."""
    for accessible in descendants(application, only_showing=False):
        if accessible.get_name() == SPOKEN["titleBar"]:
            return {button.get_name(): button
                    for button in descendants(accessible, only_showing=False)
                    if button.get_role() == Atspi.Role.PUSH_BUTTON and showing(button)}
    return {}


def client_area(application):
    """The size of the window's own client area, the layout's window, on the bus."""
    # The frame holds the title bar and, beneath it, the window.
    for index in range(application.get_child_count()):
        frame = application.get_child_at_index(index)
        if frame is None or frame.get_name() != CAPTION:
            continue
        for inner in range(frame.get_child_count()):
            child = frame.get_child_at_index(inner)
            if child is not None and child.get_name() != SPOKEN["titleBar"] and showing(child):
                return extents(child)[2:]
    return None


def task_answer(application):
    """The right answer to the task on the addition page, read from its entry field's
    description ("7 plus 12 ist gleich"), as a screen reader reads it."""
    for accessible in descendants(application, only_showing=False):
        if accessible.get_role() == Atspi.Role.TEXT and \
                accessible.get_name() == SPOKEN["entry"] and showing(accessible):
            numbers = task_numbers(PAGES[0], accessible.get_description())
            return None if not numbers else answer(PAGES[0], numbers)
    return None


# ---- the test -----------------------------------------------------------------------------

def run(backend, scale, program, pictures):
    folder = tempfile.mkdtemp()
    weston = None
    process = None
    try:
        weston = Weston(backend, scale, folder)
        if backend == "x11":
            # The pointer out of the way, where the window will not be.
            weston.xdotool("mousemove", str(OUTPUT[0] * scale - 2), str(OUTPUT[1] * scale - 2))
        desktop = weston.desktop_picture("desktop.png")

        home = os.path.join(folder, "home")
        environment = dict(private_home(home, runtime=False), WAYLAND_DEBUG="1",
                           XDG_RUNTIME_DIR=weston.runtime,
                           WAYLAND_DISPLAY=weston.environment["WAYLAND_DISPLAY"],
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        environment.pop("QT_QPA_PLATFORM", None)
        environment.pop("DISPLAY", None)
        if backend == "x11":
            # Both offered, as on a desktop that runs Xwayland: the program must take Wayland.
            environment["DISPLAY"] = weston.environment["DISPLAY"]
        log_path = os.path.join(folder, "wayland-debug.log")
        process = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL,
                                   stderr=open(log_path, "w"))
        offered = "Wayland and X11" if backend == "x11" else "Wayland only"
        require(wait_until(lambda: "attach" in requests(log_path)),
                f"{offered} offered: the program draws its window as a Wayland client")
        seen = requests(log_path)
        print(f"requests at scale {scale}: {seen}")
        check(seen.get("output scale") == scale, f"Weston tells the scale {scale}")
        check(seen.get("title") == CAPTION, f"the window is titled {seen.get('title')!r}")
        geometry = seen.get("geometry", (0, 0))
        check(seen.get("min") == seen.get("max") == geometry,
              f"minimum {seen.get('min')} = maximum {seen.get('max')} = the window's size "
              f"{geometry}: it cannot be resized or maximised")
        check(geometry[0] == CLIENT[0] and geometry[1] > CLIENT[1],
              f"the window {geometry} is the client area {CLIENT} and a title bar")
        check(seen.get("scale") == scale, f"buffer scale {seen.get('scale')}")
        check(seen.get("buffer") == (geometry[0] * scale, geometry[1] * scale),
              f"the buffer is {seen.get('buffer')}: the window at {scale} x its size")

        application = find_application()
        require(application is not None, "the program is on the accessibility bus")
        area = wait_until(lambda: client_area(application))
        check(area == CLIENT, f"the client area on the accessibility bus is {area}")
        buttons = wait_until(lambda: title_bar_buttons(application))
        check(sorted(buttons) == sorted([SPOKEN["minimise"], SPOKEN["close"]]),
              f"the title bar offers {sorted(buttons)}, no maximise")

        shown = weston.settled_picture("window.png")
        box = changed_box(desktop, shown, top=40 * scale)
        size = None if box is None else (box[2] - box[0], box[3] - box[1])
        check(size == (geometry[0] * scale, geometry[1] * scale),
              f"on Weston's screen the window takes {size} pixels, at box {box}")
        if pictures and box is not None:
            shown.crop(box).save(os.path.join(pictures, f"wayland-{backend}-scale{scale}.png"))

        if backend == "x11" and box is not None and SPOKEN["close"] in buttons:
            use_keyboard_and_mouse(weston, process, application, buttons, box, scale,
                                   desktop, pictures)
        else:
            # Without a keyboard or a mouse nobody can close it; the test ends it.
            check(process.poll() is None, "the program is still running")
    finally:
        kill(process)
        if weston is not None:
            weston.stop()
        shutil.rmtree(folder, ignore_errors=True)


def use_keyboard_and_mouse(weston, process, application, buttons, box, scale, desktop,
                           pictures):
    # A double click on the title bar maximises other windows; this one keeps its size. (Done
    # before a field has the focus, whose blinking cursor would change the picture.)
    corner = (str(OUTPUT[0] * scale - 2), str(OUTPUT[1] * scale - 2))
    title = weston.settled_picture("title.png")
    weston.xdotool("mousemove", str(box[0] + 60 * scale), str(box[1] + 8 * scale),
                   "click", "--repeat", "2", "--delay", "80", "1")
    weston.xdotool("mousemove", *corner)  # the pointer out of the picture again
    time.sleep(0.5)
    after = weston.settled_picture("title.png")
    moved = changed_box(title, after, top=40 * scale)
    # Only the title bar may change (its highlight); the window below it stays put.
    check(process.poll() is None and
          (moved is None or moved[0] >= box[0] and moved[2] <= box[2] and
           moved[1] >= box[1] and moved[3] <= box[1] + 40 * scale),
          f"a double click on the title bar leaves the window as it was (changes in {moved})")

    # Weston gives the new window the keyboard. From the row of tabs, Tab goes to
    # "zurücksetzen", "überprüfen" and the entry field.
    weston.xdotool("key", "--delay", "40", "Tab", "Tab", "Tab")
    before = read_png(weston.picture("before.png"))
    green_before = count_colour(before, GREEN, box)
    shown = False
    for attempt in range(3):  # the verdict stays a second; a slow picture may miss it
        answer = task_answer(application)
        require(answer is not None, "the task is read from the entry field's description")
        weston.xdotool("type", "--delay", "40", str(answer))
        weston.xdotool("key", "Return")
        after = read_png(weston.picture("verdict.png"))
        green_after = count_colour(after, GREEN, box)
        # "RICHTIG GERECHNET!" in 24 px bold, and the count of right answers, in green.
        if green_after > green_before + 400 * scale * scale:
            shown = True
            break
        time.sleep(1.5)
    check(shown, f"typed {answer} and Enter: the green verdict shows "
                 f"({green_before} -> {green_after} green pixels)")
    if pictures:
        after.crop(box).save(os.path.join(pictures, f"wayland-x11-scale{scale}-verdict.png"))

    def click(button):
        x, y, width, height = extents(buttons[button])
        weston.xdotool("mousemove", str(box[0] + (x + width // 2) * scale),
                       str(box[1] + (y + height // 2) * scale), "click", "1")
        weston.xdotool("mousemove", *corner)

    if scale == 1:
        # Weston has no task bar to bring a minimised window back, so only one of the two
        # buttons can be tried in a run: minimise at scale 1, close at scale 2.
        click(SPOKEN["minimise"])
        time.sleep(0.5)
        left = changed_box(desktop, weston.settled_picture("minimised.png"), top=40 * scale)
        check(left is None and process.poll() is None,
              f"a click on the title bar's minimise button leaves the desktop as it was before "
              f"the window opened (changes in {left}), and the program running")
        return
    click(SPOKEN["close"])
    try:
        status = process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, f"a click on the title bar's close button: exit status {status}")


def main():
    backend, scale, program = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    pictures = sys.argv[4] if len(sys.argv) > 4 else None
    try:
        run(backend, scale, program, pictures)
    except Stop:
        pass
    return summary()


if __name__ == "__main__":
    sys.exit(main())
