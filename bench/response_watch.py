#!/usr/bin/python3
"""Times what a child sees after a key press or a click: from the synthetic event to the changed
pixels on the screen, read from the X server's DAMAGE events.

Starts every program once, places their windows side by side on $DISPLAY and then, round after
round, takes each action on every window in turn (the order of the windows turns each round, so
that no program always goes first on a busy machine). The actions, all on "Addition":

  answer  the right answer typed into the entry field, then Enter: the green verdict is drawn,
          the count goes up and a new task comes;
  level   a click on the other of the two first level buttons: a new task comes;
  reset   a click on "zurücksetzen": the count of the round's right answer goes back to
          "noch keine";
  page    a click on the tab "Subtraktion": its page is drawn (then "Addition" again, untimed).

The input comes from XTEST, as from a keyboard or a mouse. A click is a press, then, once the
window has drawn the pressed look and been still for a while, the release: it is the release
that does the work, so the time runs from the release; a tab shows its page when it is
pressed, so there the time runs from the press, and for Enter from the press of the key.
Before the timed event the window is still; its picture is taken. From then on every DAMAGE
event of the window is stamped with the time it arrives, until the window has been still for
SETTLE seconds; then the picture is taken again. The pixels that differ between the two
pictures are the change; the response is the time to the last DAMAGE event whose rectangle
holds a changed pixel, when the whole change is on the screen ("first" is the time to the first
one). Damage inside the entry field alone is left out: its text cursor blinks on its own.

The task is read off the screen with Tesseract; an answer whose verdict is not green (a misread)
is not counted, and said so. An event after which nothing changed on the screen is said and
counted as failed.

Usage: response_watch.py [--rounds N] [--json FILE] NAME=PROGRAM NAME=PROGRAM ...
(at 120 pixels per inch, at most four programs; RESPONSE_DEBUG=1 lists every DAMAGE
rectangle). The first program is the one measured, the others are its yardsticks: the summary
gives the ratio of the first one's median to theirs.
"""

import json
import os
import re
import select
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display
from Xlib.ext import damage, xtest

from quintaro_harness import ocr, pictures
from quintaro_harness.comparison import command_line
from quintaro_harness.window import CLIENT_AREA, GREEN, RECTANGLES
from quintaro_harness.x11 import close_window

SETTLE = 0.15    # still for this long: the window has drawn everything the event asked for
LONGEST = 5.0    # an event whose drawing has not settled by then is a failure
VERDICT_SHOWN = 1.3  # the verdict of an answer is gone after a second; leave it time to go

# Where things are in a window of Quintaro's shape at 120 pixels per inch: a page's top-left
# corner in the window, and the controls of "Addition" in page coordinates (the layout table).
# The rectangles of the layout come from the tests' facts of the window; the page's corner
# and the tabs are where Qt's page control puts them.
PAGE = (14, 39)
_ADDITION, _PANEL = RECTANGLES["addition"], RECTANGLES["panel"]
ENTRY = tuple(_ADDITION["entry"])    # Edit1; every answer page has its field here
# Label7 and Label9 with a margin, as they size themselves to their numbers; between them "+".
NUMBERS = ((_ADDITION["firstNumber"][0] - 9, _ADDITION["firstNumber"][1] - 6, 100, 56),
           (_ADDITION["secondNumber"][0] - 5, _ADDITION["secondNumber"][1] - 6, 90, 56))
# Label11 as wide as "RICHTIG GERECHNET!" needs.
VERDICT = (*_ADDITION["result"][:2], 420, _ADDITION["result"][3])
LEVELS = {level: (left + 10, top + 10)  # RadioButton1 and RadioButton2
          for level, (left, top, _, _) in zip(("0-10", "0-20"), _ADDITION["levels"])}
RESET = (_ADDITION["panel"][0] + _PANEL["reset"][0] + _PANEL["reset"][2] // 2,  # Button2 on
         _ADDITION["panel"][1] + _PANEL["reset"][1] + _PANEL["reset"][3] // 2)  # Panel1
TABS = {"Addition": (55, 23), "Subtraktion": (155, 23)}  # in window coordinates

ACTIONS = ("answer", "level", "reset", "page")


def page_point(x, y):
    return PAGE[0] + x, PAGE[1] + y


def inside(rect, area):
    x, y, w, h = rect
    return area.x >= x and area.y >= y and area.x + area.width <= x + w and \
        area.y + area.height <= y + h


class Picture:
    """A window's pixels as the X server holds them (BGRX, four bytes a pixel)."""

    def __init__(self, window, width, height):
        self.width, self.height = width, height
        self.data = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data

    def pixel(self, x, y):
        i = (y * self.width + x) * 4
        return self.data[i + 2], self.data[i + 1], self.data[i]

    def differs(self, other, area):
        """Whether any pixel of `area` differs from `other`."""
        x0, x1 = max(area.x, 0), min(area.x + area.width, self.width)
        for y in range(max(area.y, 0), min(area.y + area.height, self.height)):
            row = y * self.width * 4
            if self.data[row + x0 * 4:row + x1 * 4] != other.data[row + x0 * 4:row + x1 * 4]:
                return True
        return False

    def count(self, rgb, rect):
        x, y, w, h = rect
        return sum(1 for py in range(y, y + h) for px in range(x, x + w)
                   if self.pixel(px, py) == rgb)

    def crop(self, rect):
        x, y, w, h = rect
        whole = pictures.from_x_image(self.width, self.height, self.data)
        return whole.crop((x, y, x + w, y + h))


class Screen:
    """The X connection: synthetic input, and every DAMAGE event stamped on arrival."""

    def __init__(self):
        self.conn = display.Display()
        for extension in ("DAMAGE", "XTEST"):
            if not self.conn.has_extension(extension):
                sys.exit(f"the X server has no {extension} extension")
        self.conn.damage_query_version()
        self.root = self.conn.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.conn.sync()
        self.damage = []   # (arrival, window id, area)
        self.created = []  # top-level windows as they appear
        self.mapped = []

    def pump(self, timeout):
        """Reads what has arrived, waiting at most `timeout` seconds for the first event."""
        if self.conn.pending_events() == 0:
            select.select([self.conn.fileno()], [], [], max(timeout, 0))
        arrived = time.monotonic()
        while self.conn.pending_events():
            ev = self.conn.next_event()
            if ev.type == self.conn.extension_event.DamageNotify:
                self.damage.append((arrived, ev.drawable.id, ev.area))
            elif ev.type == X.CreateNotify and ev.parent.id == self.root.id:
                self.created.append(ev.window)
            elif ev.type == X.MapNotify:
                self.mapped.append(ev.window.id)

    def settle(self, window, ignore, since):
        """Waits until `window` has drawn nothing (outside `ignore`) for SETTLE seconds."""
        deadline = since + LONGEST
        while True:
            last = max((at for at, wid, area in self.damage
                        if wid == window.id and at >= since and not inside(ignore, area)),
                       default=since)
            now = time.monotonic()
            if now - last >= SETTLE:
                return
            if now > deadline:
                raise RuntimeError("the window did not settle")
            self.pump(last + SETTLE - now)

    def move(self, x, y):
        xtest.fake_input(self.conn, X.MotionNotify, x=x, y=y)

    def button(self, kind):
        xtest.fake_input(self.conn, kind, 1)

    def key(self, name, kind):
        code = self.conn.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.conn, kind, code)

    def send(self):
        self.conn.flush()
        return time.monotonic()


class Program:
    def __init__(self, name, command, screen, slot, environment):
        self.name, self.screen = name, screen
        seen = len(screen.created)
        self.process = subprocess.Popen(shlex.split(command), env=environment,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        self.window = None
        while self.window is None:
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError(f"{name}: no window")
            screen.pump(0.1)
            for window in screen.created[seen:]:
                if window.id in screen.mapped:
                    self.window = window
        geometry = self.window.get_geometry()
        self.width, self.height = geometry.width, geometry.height
        if (self.width, self.height) != CLIENT_AREA[120]:
            width, height = CLIENT_AREA[120]
            raise RuntimeError(f"{name}: the window is {self.width} x {self.height}, not "
                               f"{width} x {height}: not Quintaro's shape at 120 pixels per inch")
        self.x, self.y = slot
        self.window.configure(x=self.x, y=self.y)
        self.window.damage_create(damage.DamageReportRawRectangles)
        self.entry = (*page_point(*ENTRY[:2]), *ENTRY[2:])
        self.answered = 0.0
        self.results = {action: [] for action in ACTIONS}
        self.misread = 0
        self.failed = {}
        screen.conn.sync()
        screen.settle(self.window, self.entry, time.monotonic())

    def picture(self):
        return Picture(self.window, self.width, self.height)

    def focus(self):
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.settle(self.screen.send())

    def settle(self, since):
        self.screen.settle(self.window, self.entry, since)

    def point(self, x, y):
        self.screen.move(self.x + x, self.y + y)
        self.settle(self.screen.send())

    def press(self, x, y):
        """Moves to (x, y) in the window and presses, then waits for the pressed look."""
        self.point(x, y)
        self.screen.button(X.ButtonPress)
        self.settle(self.screen.send())

    def verdict_gone(self):
        """The verdict of an earlier answer vanishes on its own; lets that be over."""
        time.sleep(max(0.0, self.answered + VERDICT_SHOWN - time.monotonic()))

    def timed(self, send):
        """Sends what `send` queues; returns the figures of the drawing it caused."""
        self.verdict_gone()
        self.settle(time.monotonic())
        before = self.picture()
        self.screen.pump(0)  # what came while the picture was taken is older than the event
        self.screen.damage.clear()
        send()
        start = self.screen.send()
        self.settle(start)
        after = self.picture()
        changed = [at for at, wid, area in self.screen.damage
                   if wid == self.window.id and at >= start and not inside(self.entry, area)
                   and after.differs(before, area)]
        if os.environ.get("RESPONSE_DEBUG"):
            for at, wid, area in self.screen.damage:
                if wid == self.window.id:
                    print(f"    {(at - start) * 1000:7.2f} {area.x},{area.y} {area.width}x{area.height}"
                          f" {'changed' if after.differs(before, area) else ''}")
        if not changed:
            raise RuntimeError(f"{self.name}: the event changed nothing on the screen")
        return {"first": changed[0] - start, "complete": changed[-1] - start,
                "damage_events": len(changed)}, after

    def click(self, x, y):
        self.verdict_gone()  # before the press, so that the button is not held down for long
        self.press(x, y)
        return self.timed(lambda: self.screen.button(X.ButtonRelease))

    def untimed_click(self, x, y):
        self.press(x, y)
        self.screen.button(X.ButtonRelease)
        self.settle(self.screen.send())

    def answer(self):
        self.focus()
        self.untimed_click(*page_point(ENTRY[0] + 75, ENTRY[1] + 22))  # focus the entry field
        picture = self.picture()
        first, second = (read_number(picture.crop((*page_point(*rect[:2]), *rect[2:])))
                         for rect in NUMBERS)
        if first is None or second is None:
            self.misread += 1
            picture.crop((0, 0, self.width, self.height)).save(
                os.path.join(tempfile.gettempdir(), f"response-unread-{self.misread}.png"))
            print(f"  {self.name}: the task could not be read; not counted", flush=True)
            return None
        for digit in str(first + second):
            self.screen.key(digit, X.KeyPress)
            self.screen.key(digit, X.KeyRelease)
        self.settle(self.screen.send())

        def enter():
            self.screen.key("Return", X.KeyPress)
            self.screen.key("Return", X.KeyRelease)
        figures, after = self.timed(enter)
        self.answered = time.monotonic()
        green = after.count(GREEN, (*page_point(*VERDICT[:2]), *VERDICT[2:]))
        if green < 100:
            self.misread += 1
            print(f"  {self.name}: read {first} + {second}, but the verdict is not green; "
                  "not counted", flush=True)
            return None
        return figures

    def act(self, action, round_number):
        if action == "answer":
            return self.answer()
        if action == "level":
            level = "0-10" if round_number % 2 else "0-20"
            return self.click(*page_point(*LEVELS[level]))[0]
        if action == "reset":
            return self.click(*page_point(*RESET))[0]
        # A tab shows its page when it is pressed, not when it is released.
        self.verdict_gone()
        self.point(*TABS["Subtraktion"])
        try:
            figures = self.timed(lambda: self.screen.button(X.ButtonPress))[0]
        finally:  # a button left down would hold the pointer for good
            self.screen.button(X.ButtonRelease)
            self.settle(self.screen.send())
        self.untimed_click(*TABS["Addition"])
        return figures

    def close(self):
        close_window(self.screen.conn, self.window)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def read_number(picture):
    """The number that a task label shows, read with Tesseract, or None."""
    ink = picture.convert("L").point(lambda v: 0 if v < 110 else 255)
    framed = ocr.framed(ink.resize((ink.width * 2, ink.height * 2)))
    for layout in ("7", "8", "13", "6"):  # one line, one word, raw line, a block
        text = ocr.read_text(framed, layout=layout, characters="0123456789").strip()
        if re.fullmatch(r"\d+", text):
            return int(text)
    return None


def summary_of(values):
    ordered = sorted(values)
    at = lambda share: ordered[round(share * (len(ordered) - 1))]
    return {"n": len(ordered), "median": statistics.median(ordered), "p10": at(0.1),
            "p90": at(0.9), "fastest": ordered[0], "slowest": ordered[-1]}


def main():
    args = command_line(__doc__.split("\n")[0], "rounds", 20, "every measurement")

    screen = Screen()
    environment = dict(os.environ)
    environment["QT_ENABLE_HIGHDPI_SCALING"] = "0"  # Quintaro sets it itself; the same for all
    environment.pop("QT_QPA_PLATFORM", None)
    slots = [(0, 0), (880, 0), (0, 500), (880, 500)]
    programs = [Program(name, command, screen, slots[index], environment)
                for index, (name, command) in enumerate(args.programs)]
    load = {"start": os.getloadavg()}
    try:
        for round_number in range(args.rounds + 1):  # round 0 warms up and is not counted
            turn = programs[round_number % len(programs):] + programs[:round_number % len(programs)]
            for action in ACTIONS:
                for program in turn:
                    try:
                        figures = program.act(action, round_number)
                    except RuntimeError as error:  # said, counted, and the next one goes on
                        print(f"  {program.name} {action}: {error}", flush=True)
                        program.failed[action] = program.failed.get(action, 0) + 1
                        program.untimed_click(*TABS["Addition"])
                        continue
                    if figures is None:
                        continue
                    if round_number > 0:
                        program.results[action].append(figures)
                    print(f"{'warm-up' if round_number == 0 else f'round {round_number:2}'}  "
                          f"{program.name:12} {action:7} first {figures['first'] * 1000:6.1f} ms"
                          f"  complete {figures['complete'] * 1000:6.1f} ms", flush=True)
                screen.damage.clear()
    finally:
        for program in programs:
            program.close()
    load["end"] = os.getloadavg()

    summary = {}
    for program in programs:
        summary[program.name] = {
            action: {key: summary_of([r[key] for r in program.results[action]])
                     for key in ("complete", "first")}
            for action in ACTIONS if program.results[action]}
    print()
    print(f"{args.rounds} rounds; load average at the start {load['start'][0]:.2f}, "
          f"at the end {load['end'][0]:.2f}; milliseconds until the change is on the screen:")
    for program in programs:
        cells = "  ".join(f"{action} {s['complete']['median'] * 1000:6.1f} "
                          f"({s['complete']['p10'] * 1000:.1f}-{s['complete']['p90'] * 1000:.1f})"
                          for action, s in summary[program.name].items())
        print(f"  {program.name:12} {cells}  misread {program.misread}  failed {program.failed}")
    first = programs[0]
    for other in programs[1:]:
        cells = "  ".join(
            f"{action} {summary[first.name][action]['complete']['median'] / s['complete']['median']:.2f}"
            for action, s in summary[other.name].items() if action in summary[first.name])
        print(f"  {first.name} / {other.name}: {cells}")
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"rounds": args.rounds, "bus": os.environ.get("BENCH_BUS", "unknown"),
                       "load_average": load,
                       "results": {p.name: p.results for p in programs},
                       "misread": {p.name: p.misread for p in programs},
                       "failed": {p.name: p.failed for p in programs},
                       "summary": summary}, out, indent=1)


if __name__ == "__main__":
    main()
