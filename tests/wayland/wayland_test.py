#!/usr/bin/python3
"""Starts Quintaro under a Weston compositor of its own and checks that it runs there as a
native Wayland client, at the compositor's scale:

- it talks Wayland itself (its own requests, as Weston logs them), with no X server offered, or
  with one offered as well (a desktop that runs Xwayland offers both);
- its client area is 678 x 365 (the layout at 96 dpi), minimum = maximum size, and at scale
  2 it draws a buffer of twice its size with buffer scale 2, so it is drawn at the screen's
  full resolution instead of being stretched;
- on Weston's screen the window takes exactly that many pixels;
- its title bar offers the window menu (the icon), minimise and close, and no maximise (read
  on the accessibility bus);
- (where Weston has a keyboard) a right answer typed with Enter shows the green verdict,
  a double click on the title bar changes nothing, its minimise button hides the window
  (at scale 1) and its close button ends the program with status 0 (at scale 2);
- (there too) a click on the icon, a right click on the title bar and Alt+Space open the
  window menu, "Minimieren" and "Schließen", where a reader finds it on the accessibility bus
  and the keyboard is in it; Escape closes it; then, in a second run of the program, its
  "Minimieren" chosen by mouse asks Weston to minimise and hides the window (at scale 1), and
  its "Schließen" chosen by keyboard alone ends the program with status 0 (at scale 2).

Weston's headless backend has no keyboard or mouse; its X11 backend, inside a private Xvfb,
has both. Usage: wayland_test.py headless|x11 SCALE PROGRAM [PICTURES]
  PICTURES  optional folder for pictures of the window as Weston shows it
It needs a private D-Bus session (python3 -m quintaro_harness.desktop --no-x-server
--session-bus gives one): the title bar, the client area and the task are read through the
accessibility bus, as a screen reader reads them."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
from PIL import ImageChops  # noqa: E402

from quintaro_harness import poll  # noqa: E402
from quintaro_harness.atspi import descendants, extents, find, find_application, pump, \
    showing  # noqa: E402
from quintaro_harness.checks import check, require, Stop, summary  # noqa: E402
from quintaro_harness.desktop import StartError, XServer, kill, private_home, stop  # noqa: E402
from quintaro_harness.pictures import count_colour, read as read_png  # noqa: E402
from quintaro_harness.window import CAPTION, CLIENT_AREA, GREEN, PAGES, SPOKEN, answer, \
    task_numbers  # noqa: E402
from weston_protocol import ProtocolLog  # noqa: E402

TIMEOUT = poll.TIMEOUT
CLIENT = CLIENT_AREA[96]  # the layout at the 96 dpi that Qt reports on Wayland
OUTPUT = (1000, 720)  # Weston's output in logical pixels
BACKGROUND = bytes((0x33, 0x66, 0x99))  # the desktop behind the window
BAR = 32  # the height of the program's own title bar
ALT_SPACE = "Alt+Space"  # the keys that open the window menu, pressed by hold_alt_space
POINTER = 48  # pixels each way of the corner where the pointer waits
MENU = [SPOKEN["minimise"], SPOKEN["close"]]  # the window menu's entries, in their order
VERDICT = SPOKEN["verdicts"]["answer"]["right"]  # as a reader finds it


def wait_until(probe):
    return poll.until(probe, TIMEOUT)


def same_picture(one, other):
    return ImageChops.difference(one, other).getbbox() is None


# ---- pictures -----------------------------------------------------------------------------

def changed_box(before, after, top):
    """The smallest box (left, top, right, bottom) around the pixels that differ, below row
    `top`, or None. The bottom right corner, where the tests park the pointer, does not count:
    the compositor may change the pointer's look there."""
    width, height = before.size
    region = (0, top, width, height)
    pointer = (width - POINTER, height - POINTER)
    after = after.copy()
    after.paste(before.crop((*pointer, width, height)), pointer)
    box = ImageChops.difference(before.crop(region), after.crop(region)).getbbox()
    return None if box is None else (box[0], box[1] + top, box[2], box[3] + top)


# ---- the compositor -----------------------------------------------------------------------

class Weston:
    """Weston on a socket of its own, in a private runtime folder; X11 backend on a private
    Xvfb. Started and stopped by process id."""

    def __init__(self, backend, scale, folder):
        self.folder = folder
        self.runtime = os.path.join(folder, "runtime")
        os.makedirs(self.runtime, 0o700)
        self.socket = f"quintaro-test-{os.getpid()}"
        self.environment = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        self.environment.pop("WAYLAND_DISPLAY", None)
        self.environment.pop("DISPLAY", None)
        self.scale = scale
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
            # A background of a colour of our own; the desktop shows at once and a closed
            # menu goes at once, instead of fading in and out over several pictures.
            out.write(f"[shell]\nbackground-color=0xff{BACKGROUND.hex()}\n"
                      "startup-animation=none\nclose-animation=none\n")
            # Keys held while the program opens its menu (see hold_alt_space) do not repeat.
            out.write("[keyboard]\nrepeat-rate=0\n")
        log_path = os.path.join(folder, "weston.log")
        # Weston logs every message between it and its clients ("proto"): the test waits on
        # Weston's own state there.
        self.process = subprocess.Popen(
            ["weston", f"--backend={backend}-backend.so", f"--socket={self.socket}",
             f"--config={config}", "--idle-time=0", "--use-pixman", "--debug",
             "--logger-scopes=log,proto",
             f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}", f"--scale={scale}"],
            env=self.environment, stdout=subprocess.DEVNULL, stderr=open(log_path, "w"))
        self.protocol = ProtocolLog(log_path)
        require(wait_until(lambda: os.path.exists(os.path.join(self.runtime, self.socket))),
                f"Weston listens on its own socket {self.socket}")
        self.environment["WAYLAND_DISPLAY"] = self.socket

    def picture(self, name):
        """Weston's screen, as weston-screenshooter takes it (allowed with --debug): Weston
        draws it afresh for the picture, so it shows every surface Weston has mapped."""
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

    def desktop_picture(self, name, pointer=None):
        """The empty desktop, once Weston shows the shell's background. With `pointer`
        (x, y), the pointer is moved there first, into the bottom right corner, until Weston
        tells the shell it is there: otherwise it could wait on the panel's terminal
        launcher, where the next click would go."""
        require(wait_until(self.protocol.background_shown),
                "Weston shows the shell's background")
        if pointer is not None:
            since = self.protocol.mark()
            # It steps in from outside Weston's window, so that Weston hears of it as it
            # would of a person's hand, wherever the pointer was before.
            self.xdotool("mousemove", str(pointer[0] + 20), str(pointer[1] + 20),
                         "mousemove", str(pointer[0]), str(pointer[1]))
            at = (pointer[0] / self.scale, pointer[1] / self.scale)
            require(wait_until(lambda: self.protocol.pointer_on_background(since, at)),
                    f"Weston has the pointer over the desktop's background at {at}")
        picture = self.settled_picture(name)
        corner = picture.getpixel((0, picture.height - 1))[:3]  # the pointer is far right
        require(corner == tuple(BACKGROUND),
                f"the desktop shows its background (#{bytes(corner).hex()})")
        return picture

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

# What each request tells, from the arguments Weston logged: (a request, or an event Weston
# sent), interface, message, and the values taken from the arguments.
_SIZE_REQUESTS = {
    "min": (True, "xdg_toplevel", "set_min_size", lambda a: (int(a[0]), int(a[1]))),
    "max": (True, "xdg_toplevel", "set_max_size", lambda a: (int(a[0]), int(a[1]))),
    "geometry": (True, "xdg_surface", "set_window_geometry", lambda a: (int(a[2]), int(a[3]))),
    "buffer": (True, "wl_shm_pool", "create_buffer", lambda a: (int(a[2]), int(a[3]))),
    "scale": (True, "wl_surface", "set_buffer_scale", lambda a: int(a[0])),
    "title": (True, "xdg_toplevel", "set_title", lambda a: a[0].strip('"')),
    "output scale": (False, "wl_output", "scale", lambda a: int(a[0])),
}


def requests(protocol, client, since):
    """The program's last request of each kind that tells its size, and the scale Weston told
    it, from Weston's protocol log after `since`."""
    found = {}
    for key, (request, interface, name, values) in _SIZE_REQUESTS.items():
        messages = protocol.find(since, client=client, request=request, interface=interface,
                                 name=name)
        if messages:
            found[key] = values(messages[-1].arguments)
    return found


def title_bar_buttons(application):
    """The push buttons of the title bar, by name."""
    for accessible in descendants(application, only_showing=False):
        if accessible.get_name() == SPOKEN["titleBar"]:
            return {button.get_name(): button
                    for button in descendants(accessible, only_showing=False)
                    if button.get_role() == Atspi.Role.PUSH_BUTTON and showing(button)}
    return {}


class Heard:
    """The objects that the program tells a screen reader have come into view or taken the
    focus, newest last. A menu is a window of its own, outside the tree of the program's
    windows: a reader learns of it from these events."""

    def __init__(self):
        self.sources = []
        self.listener = Atspi.EventListener.new(self._on_event)
        for event in ("object:state-changed:showing", "object:state-changed:focused"):
            self.listener.register(event)

    def _on_event(self, event):
        if event.detail1 == 1:
            self.sources.append(event.source)

    def window_menu(self):
        """The window menu while it shows: its entries, by name in their order, and the name
        of the one the keyboard is on (None while it is on none); None while none shows."""
        pump()
        try:
            for source in reversed(self.sources):
                menu = source.get_parent() if source.get_role() == Atspi.Role.MENU_ITEM \
                    else source
                if menu is not None and \
                        menu.get_role() in (Atspi.Role.MENU, Atspi.Role.POPUP_MENU):
                    break
            else:
                return None
            if not showing(menu):
                return None
            entries = [menu.get_child_at_index(i) for i in range(menu.get_child_count())]
            entries = [entry for entry in entries
                       if entry is not None and entry.get_role() == Atspi.Role.MENU_ITEM]
            focused = [entry.get_name() for entry in entries
                       if entry.get_state_set().contains(Atspi.StateType.FOCUSED)]
            return [entry.get_name() for entry in entries], (focused or [None])[0]
        except GLib.Error:  # gone while we looked at it
            return None


def verdict_shows(application):
    """True while the program shows the verdict on a right answer, as a reader finds it."""
    pump()
    try:
        return find(application, Atspi.Role.LABEL, name=VERDICT) is not None
    except GLib.Error:  # gone while we looked at it
        return False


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


class Program:
    """One run of the program on Weston: its process, and what Weston's protocol log tells
    of it."""

    def __init__(self, weston, backend, program, folder):
        home = os.path.join(folder, "home")
        environment = dict(private_home(home, runtime=False),
                           XDG_RUNTIME_DIR=weston.runtime,
                           WAYLAND_DISPLAY=weston.environment["WAYLAND_DISPLAY"],
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        environment.pop("QT_QPA_PLATFORM", None)
        environment.pop("DISPLAY", None)
        if backend == "x11":
            # Both offered, as on a desktop that runs Xwayland: the program must take Wayland.
            environment["DISPLAY"] = weston.environment["DISPLAY"]
        self.protocol = weston.protocol
        self.since = self.protocol.mark()  # this run's messages come after it
        self.process = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        # A window titled by a client of Weston's own: the program talks Wayland itself
        # (through Xwayland, Weston's window manager would title it, not a client).
        offered = "Wayland and X11" if backend == "x11" else "Wayland only"
        self.client = wait_until(lambda: self.protocol.client_titled(CAPTION, self.since))
        require(self.client is not None, f"{offered} offered: the program titles its window "
                f"'{CAPTION}' as a Wayland client")
        require(wait_until(lambda: self.asked(self.since, "wl_surface", "attach")),
                "the program draws its window as a Wayland client")

    def requests(self):
        return requests(self.protocol, self.client, self.since)

    def window(self):
        return self.protocol.window(self.client, self.since) or {}

    def mapped(self):
        """True once Weston shows the window on its output."""
        return self.window().get("entered", False)

    def has_keyboard(self):
        """True while Weston gives the window the keyboard."""
        return self.window().get("keyboard", False)

    def popup(self, since):
        """The menu the program has opened after `since`, as Weston knows it, or None."""
        return self.protocol.popup(self.client, since)

    def asked(self, since, interface, name):
        return self.protocol.asked(self.client, since, interface, name)

    def buttons_sent(self, since):
        """How many presses and releases of a mouse button Weston sent the program after
        `since`."""
        return len(self.protocol.sent(self.client, since, "wl_pointer", "button"))


# ---- the test -----------------------------------------------------------------------------

def run(backend, scale, program, pictures):
    folder = tempfile.mkdtemp()
    weston = None
    first = second = None
    try:
        weston = Weston(backend, scale, os.path.join(folder, "desktop"))
        # The pointer out of the way, where the window will not be.
        corner = (OUTPUT[0] * scale - 2, OUTPUT[1] * scale - 2) if backend == "x11" else None
        desktop = weston.desktop_picture("desktop.png", corner)

        heard = Heard()  # before the program starts, which asks what a reader listens to
        first = Program(weston, backend, program, folder)
        seen = first.requests()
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
        check(sorted(buttons) == sorted([SPOKEN["windowMenu"], SPOKEN["minimise"], SPOKEN["close"]]),
              f"the title bar offers {sorted(buttons)}, no maximise")

        shown, box = window_on_screen(weston, first, desktop, geometry, scale)
        if pictures and box is not None:
            shown.crop(box).save(os.path.join(pictures, f"wayland-{backend}-scale{scale}.png"))

        if backend == "x11" and box is not None and SPOKEN["close"] in buttons:
            use_keyboard_and_mouse(weston, first, application, heard, buttons, box, scale,
                                   desktop, pictures)
            kill(first.process)  # minimised: Weston has no task bar to bring it back
            second = Program(weston, backend, program, folder)
            choose_from_window_menu(weston, second, geometry, scale, desktop)
        else:
            # Without a keyboard or a mouse nobody can close it; the test ends it.
            check(first.process.poll() is None, "the program is still running")
    finally:
        for run_ in (first, second):
            if run_ is not None:
                kill(run_.process)
        if weston is not None:
            weston.stop()
        shutil.rmtree(folder, ignore_errors=True)


def window_on_screen(weston, program, desktop, geometry, scale):
    """The screen once Weston shows the window, and the box the window takes there."""
    require(wait_until(program.mapped), "Weston shows the window on its output")
    shown = weston.settled_picture("window.png")
    box = changed_box(desktop, shown, top=40 * scale)
    size = None if box is None else (box[2] - box[0], box[3] - box[1])
    check(size == (geometry[0] * scale, geometry[1] * scale),
          f"on Weston's screen the window takes {size} pixels, at box {box}")
    return shown, box


def menu_on_screen(weston, program, since, reference, top):
    """The screen once Weston shows the menu the program opened after `since`, and the box
    the menu takes there below row `top`; (None, None) if Weston shows none."""
    def shown():
        popup = program.popup(since)
        return popup is not None and (popup["entered"] or popup["done"])
    wait_until(shown)
    popup = program.popup(since)
    if popup is None or not popup["entered"] or popup["done"]:
        return None, None
    picture = weston.settled_picture("menu.png")
    return picture, changed_box(reference, picture, top=top)


def hold_alt_space(weston, program, since):
    """Alt+Space, held until Weston has received the program's request for the menu's grab:
    Weston refuses a menu asked for after the keys that opened it were let go, and on a busy
    machine the program may answer after a person's quick press is over."""
    weston.xdotool("keydown", "alt", "keydown", "space")
    asked = wait_until(lambda: program.asked(since, "xdg_popup", "grab"))
    weston.xdotool("keyup", "space", "keyup", "alt")
    return asked


def open_window_menu(weston, program, heard, reference, box, scale, what, how, corner, where,
                     keyboard_in_menu):
    """Opens the window menu by `how` (xdotool's arguments, or ALT_SPACE), then checks that a
    reader finds it with its entries, that it shows at `where` on the screen, and that Escape
    closes it and leaves the screen as it was. Gives the picture with the menu and the
    menu's box."""
    since = program.protocol.mark()
    if how == ALT_SPACE:
        require(wait_until(program.has_keyboard), "Weston gives the window the keyboard")
        hold_alt_space(weston, program, since)
    else:
        weston.xdotool(*how)
    weston.xdotool("mousemove", *corner)
    found = wait_until(heard.window_menu)
    entries, focused = found or (None, None)
    check(entries == MENU, f"{what}: a window menu shows with the entries {entries}")
    if keyboard_in_menu:
        check(focused == MENU[0], f"the keyboard is on its first entry ({focused!r})")
    # Opened from the icon, the menu lies below the bar, where the pressed icon shows.
    below_bar = where is None or where[1] >= box[1] + BAR * scale
    picture, menu = menu_on_screen(weston, program, since, reference,
                                   box[1] + BAR * scale if below_bar else 40 * scale)
    check(menu is not None and menu[3] - menu[1] >= 2 * 20 * scale and
          (where is None or abs(menu[0] - where[0]) <= 2 * scale and
           abs(menu[1] - where[1]) <= 2 * scale),
          f"it is drawn two entries high, with its top left at {where or 'the icon'}: box {menu}")
    weston.xdotool("key", "Escape")
    gone = wait_until(lambda: heard.window_menu() is None)
    unmapped = wait_until(lambda: (program.popup(since) or {}).get("destroyed"))
    after = weston.settled_picture("menu-closed.png")
    left = changed_box(reference, after, top=40 * scale)
    check(gone and unmapped and left is None,
          f"Escape closes it (for a reader: {bool(gone)}, for Weston: {bool(unmapped)}) and "
          f"leaves the screen as it was before (changes in {left})")
    return picture, menu


def window_menu_opens(weston, program, heard, buttons, box, scale, reference, corner,
                      pictures):
    below_icon = None  # where the menu opens from the icon, if the icon is a button
    if SPOKEN["windowMenu"] in buttons:
        x, y, width, height = extents(buttons[SPOKEN["windowMenu"]])
        below_icon = (box[0] + x * scale, box[1] + (y + height) * scale)
        icon = (str(box[0] + (x + width // 2) * scale), str(box[1] + (y + height // 2) * scale))
        picture, menu = open_window_menu(weston, program, heard, reference, box, scale,
                                         "a click on the icon",
                                         ["mousemove", *icon, "click", "1"], corner, below_icon,
                                         keyboard_in_menu=False)
        if pictures and menu is not None:
            whole = (box[0], box[1], max(box[2], menu[2]), max(box[3], menu[3]))
            picture.crop(whole).save(os.path.join(pictures,
                                                  f"wayland-x11-scale{scale}-menu.png"))
    pointer = (box[0] + 200 * scale, box[1] + 12 * scale)
    open_window_menu(weston, program, heard, reference, box, scale,
                     "a right click on the title bar",
                     ["mousemove", str(pointer[0]), str(pointer[1]), "click", "3"], corner,
                     pointer, keyboard_in_menu=False)
    open_window_menu(weston, program, heard, reference, box, scale, "Alt+Space", ALT_SPACE,
                     corner, below_icon, keyboard_in_menu=True)


def choose_from_window_menu(weston, program, geometry, scale, desktop):
    """In a second run of the program: "Minimieren" from the menu at the pointer (scale 1),
    "Schließen" from the menu by keyboard alone (scale 2)."""
    corner = (str(OUTPUT[0] * scale - 2), str(OUTPUT[1] * scale - 2))
    reference, box = window_on_screen(weston, program, desktop, geometry, scale)
    if box is None:
        return
    since = program.protocol.mark()
    if scale == 1:
        weston.xdotool("mousemove", str(box[0] + 200), str(box[1] + 12), "click", "3")
        weston.xdotool("mousemove", *corner)
        _, menu = menu_on_screen(weston, program, since, reference, 40 * scale)
        if not check(menu is not None, "a right click on the title bar opens the window menu"):
            return
        # The first of two entries of the same height.
        since = program.protocol.mark()
        weston.xdotool("mousemove", str(menu[0] + 20), str(menu[1] + (menu[3] - menu[1]) // 4),
                       "click", "1")
        weston.xdotool("mousemove", *corner)
        asked = wait_until(lambda: program.asked(since, "xdg_toplevel", "set_minimized"))
        left = changed_box(desktop, weston.settled_picture("minimised.png"), top=40 * scale)
        check(asked and left is None and program.process.poll() is None,
              f"its \"Minimieren\" asks Weston to minimise the window ({bool(asked)}), which "
              f"leaves the desktop as it was before the window opened (changes in {left}), and "
              f"the program running")
        return
    require(wait_until(program.has_keyboard), "Weston gives the window the keyboard")
    hold_alt_space(weston, program, since)
    _, menu = menu_on_screen(weston, program, since, reference, box[1] + BAR * scale)
    check(menu is not None, f"Alt+Space opens the window menu, at box {menu}")
    weston.xdotool("key", "--delay", "100", "Down", "Return")
    try:
        status = program.process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, f"Alt+Space, Down, Enter: \"Schließen\" in the window menu, exit status "
                       f"{status}")


def use_keyboard_and_mouse(weston, program, application, heard, buttons, box, scale, desktop,
                           pictures):
    # A double click on the title bar maximises other windows; this one keeps its size. (Done
    # before a field has the focus, whose blinking cursor would change the picture.)
    corner = (str(OUTPUT[0] * scale - 2), str(OUTPUT[1] * scale - 2))
    title = weston.settled_picture("title.png")
    since = program.protocol.mark()
    weston.xdotool("mousemove", str(box[0] + 60 * scale), str(box[1] + 8 * scale),
                   "click", "--repeat", "2", "--delay", "80", "1")
    weston.xdotool("mousemove", *corner)  # the pointer out of the picture again
    # Two presses and two releases, as Weston passed them on to the program.
    require(wait_until(lambda: program.buttons_sent(since) >= 4),
            "Weston passes the double click on to the program")
    after = weston.settled_picture("title.png")
    moved = changed_box(title, after, top=40 * scale)
    # Only the title bar may change (its highlight); the window below it stays put.
    check(program.process.poll() is None and
          not program.asked(since, "xdg_toplevel", "set_maximized") and
          (moved is None or moved[0] >= box[0] and moved[2] <= box[2] and
           moved[1] >= box[1] and moved[3] <= box[1] + 40 * scale),
          f"a double click on the title bar leaves the window as it was (changes in {moved})")
    window_menu_opens(weston, program, heard, buttons, box, scale, after, corner, pictures)

    # Weston gives the window the keyboard back from the menu. From the row of tabs, Tab
    # goes to "zurücksetzen", "überprüfen" and the entry field.
    require(wait_until(program.has_keyboard), "Weston gives the window the keyboard")
    weston.xdotool("key", "--delay", "40", "Tab", "Tab", "Tab")
    before = read_png(weston.picture("before.png"))
    green_before = count_colour(before, GREEN, box)
    shown = False
    for attempt in range(3):  # the verdict stays a second; on a busy machine a picture may miss it
        answer = task_answer(application)
        require(answer is not None, "the task is read from the entry field's description")
        weston.xdotool("type", "--delay", "40", str(answer))
        weston.xdotool("key", "Return")
        require(wait_until(lambda: verdict_shows(application)),
                f"typed {answer} and Enter: a reader finds the verdict {VERDICT!r}")
        # Pictures for as long as the program shows it.
        while not shown:
            after = read_png(weston.picture("verdict.png"))
            green_after = count_colour(after, GREEN, box)
            # "RICHTIG GERECHNET!" in 24 px bold, and the count of right answers, in green.
            shown = green_after > green_before + 400 * scale * scale
            if not verdict_shows(application):
                break
        if shown:
            break
        wait_until(lambda: not verdict_shows(application))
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
        since = program.protocol.mark()
        click(SPOKEN["minimise"])
        asked = wait_until(lambda: program.asked(since, "xdg_toplevel", "set_minimized"))
        left = changed_box(desktop, weston.settled_picture("minimised.png"), top=40 * scale)
        check(asked and left is None and program.process.poll() is None,
              f"a click on the title bar's minimise button asks Weston to minimise the window "
              f"({bool(asked)}), which leaves the desktop as it was before the window opened "
              f"(changes in {left}), and the program running")
        return
    click(SPOKEN["close"])
    try:
        status = program.process.wait(timeout=TIMEOUT)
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
