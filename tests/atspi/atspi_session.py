#!/usr/bin/python3
"""Uses Quintaro the way a blind child does with a screen reader: only through what the
program tells the accessibility bus (AT-SPI) and through the keyboard.

It finds the program on the bus, reads the task from the answer field's description, types
the answer and Enter, hears the announcement (a notification that shows itself on the bus
with the verdict, the tallies and the task) and reads the counters, answers wrong once,
then walks the row of tabs with the arrow keys, answers one task on every page and the
prime question with the "JA"/"NEIN" buttons. On each page it
prints what a screen reader finds there.

Usage: atspi_session.py PROGRAM [LISTING]
  PROGRAM  the quintaro executable
  LISTING  optional file to write the pages' listings to
Needs a running X server (DISPLAY) and a private D-Bus session (DBUS_SESSION_BUS_ADDRESS);
python3 -m quintaro_harness.desktop --dpi 120 --session-bus provides both."""

import subprocess
import sys
import tempfile

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

from quintaro_harness.atspi import TIMEOUT, children, descendants, find, find_application, \
    focused, pump, read_fresh, showing, wait_for  # noqa: E402
from quintaro_harness.checks import check, require, Stop, summary  # noqa: E402
from quintaro_harness.desktop import private_home, stop  # noqa: E402
from quintaro_harness.window import CAPTION, NO_COUNT, PAGES, PRIME_PAGE, SPOKEN, announced, \
    answer, tally, task_numbers  # noqa: E402
from quintaro_harness.x11 import Session  # noqa: E402

RIGHT = SPOKEN["rightCounter"]
WRONG = SPOKEN["wrongCounter"]
VERDICTS = SPOKEN["verdicts"]

KEY_RETURN = 0xFF0D
KEY_RIGHT = 0xFF53
KEY_TAB = 0xFF09


# ---- the bus ------------------------------------------------------------------------------

def accessibility_bus_works():
    """Whether org.a11y.Bus answers in this D-Bus session with an address to connect to."""
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                  None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE,
                                  int(TIMEOUT * 1000), None)
        return bool(reply.unpack()[0])
    except GLib.Error as error:
        print(f"org.a11y.Bus: {error.message}")
        return False


def page_on_show(application):
    """The page a screen reader finds on show: the showing one named after a tab."""
    for accessible in descendants(application):
        if accessible.get_role() == Atspi.Role.FILLER and accessible.get_name() in PAGES:
            return accessible
    return None


def tab_list(application):
    return find(application, Atspi.Role.PAGE_TAB_LIST)


def listing(root, depth=0):
    """What a screen reader finds below `root`: role, name and description, one a line."""
    lines = []
    for accessible in children(root):
        if not showing(accessible):
            continue
        line = f"{'  ' * depth}{accessible.get_role_name()}: \"{accessible.get_name()}\""
        description = accessible.get_description()
        if description:
            line += f" (Beschreibung: \"{description}\")"
        if accessible.get_state_set().contains(Atspi.StateType.FOCUSABLE):
            line += " [fokussierbar]"
        lines.append(line)
        lines += listing(accessible, depth + 1)
    return lines


# ---- the keyboard -------------------------------------------------------------------------

def press(keysym):
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)


def type_text(text):
    for character in text:
        press(ord(character))


# ---- what a screen reader hears -----------------------------------------------------------

class Announcements:
    """Records the announcements that reach the bus: a message announced as such (Qt 6.8 and
    later), or a notification shown with a message (before)."""

    def __init__(self):
        self.heard = []
        self.listeners = []
        for kind, handler in (("object:state-changed:showing", self._on_shown),
                              ("object:announcement", self._on_announcement)):
            listener = Atspi.EventListener.new(handler)
            listener.register(kind)
            self.listeners.append(listener)

    def _on_shown(self, event):
        try:
            if event.source.get_role() == Atspi.Role.NOTIFICATION and event.detail1 == 1:
                self.heard.append(event.source.get_name())
        except GLib.Error:
            pass

    def _on_announcement(self, event):
        if isinstance(event.any_data, str):
            self.heard.append(event.any_data)

    def clear(self):
        pump()
        self.heard.clear()

    def announced(self, *parts):
        """Whether a notification said all of `parts` on the bus."""
        return any(all(part in message for part in parts) for message in self.heard)


def verdict_saying(page, verdict):
    # The verdict is on show for about a second and keeps its text once hidden; on a loaded
    # machine the tree may be read after the tick, so the text is read shown or not.
    return find(page, Atspi.Role.LABEL, name=verdict, only_showing=False)


def label_named(page, name):
    return find(page, Atspi.Role.LABEL, name=name)


def answer_on_entry_page(application, announcements, title, right, counts):
    """Reads the task from the field, types an answer (right or one off) and Enter, and
    checks the verdict and the counter a screen reader then finds. `counts` holds the
    page's (right, wrong) counts before, and is updated."""
    page = page_on_show(application)
    field = find(page, Atspi.Role.TEXT, name=SPOKEN["entry"])
    require(field is not None, f"{title}: an entry field named '{SPOKEN['entry']}' is on show")
    task = field.get_description()
    numbers = task_numbers(title, task)
    require(numbers is not None, f"{title}: the field describes the task: '{task}'")
    typed = answer(title, numbers) + (0 if right else 1)

    field.grab_focus()
    require(wait_for(lambda: focused(field)), f"{title}: the field takes the focus")
    announcements.clear()
    type_text(str(typed))
    press(KEY_RETURN)

    verdict = VERDICTS["answer"]["right" if right else "wrong"]
    counts[0 if right else 1] += 1
    counter = (RIGHT if right else WRONG) + str(counts[0 if right else 1])
    check(wait_for(lambda: verdict_saying(page, verdict)) is not None,
          f"{title}: '{task}' answered {typed}: the verdict reads '{verdict}'")
    check(wait_for(lambda: announcements.announced(announced(verdict))),
          f"{title}: '{verdict[:-1]}' was announced on the bus")
    check(wait_for(lambda: label_named(page, counter)) is not None,
          f"{title}: the counter reads '{counter}'")
    other = (WRONG if right else RIGHT)
    other_count = counts[1 if right else 0]
    other_name = other + (str(other_count) if other_count else NO_COUNT)
    check(label_named(page, other_name) is not None,
          f"{title}: the other counter still reads '{other_name}'")
    check(focused(field), f"{title}: the focus stays in the field for the next task")
    next_task = wait_for(lambda: task_numbers(title, field.get_description()) and
                         field.get_description())
    check(next_task is not None,
          f"{title}: the field describes the task now on show: '{next_task}'")


def answer_prime_question(application, announcements):
    page = page_on_show(application)
    question = next((label for label in descendants(page)
                     if label.get_role() == Atspi.Role.LABEL
                     and task_numbers(PRIME_PAGE, label.get_name())), None)
    require(question is not None, "Primzahlen: a label asks 'Ist diese Zahl eine Primzahl? N'")
    text = question.get_name()
    [number] = task_numbers(PRIME_PAGE, text)
    yes = find(page, Atspi.Role.PUSH_BUTTON, name=SPOKEN["yes"])
    no = find(page, Atspi.Role.PUSH_BUTTON, name=SPOKEN["no"])
    require(yes is not None and no is not None,
            f"Primzahlen: buttons '{SPOKEN['yes']}' and '{SPOKEN['no']}' are on show")
    check(yes.get_description() == text and no.get_description() == text,
          f"Primzahlen: 'Ja' and 'Nein' carry the question: '{yes.get_description()}'")

    prime = answer(PRIME_PAGE, [number])
    button = yes if prime else no
    announcements.clear()
    require(button.do_action(0), f"Primzahlen: '{button.get_name()}' can be pressed")
    verdict = VERDICTS["prime"]["right"]
    check(wait_for(lambda: verdict_saying(page, verdict)) is not None,
          f"Primzahlen: {number} is {'a' if prime else 'no'} prime: the verdict reads '{verdict}'")
    check(wait_for(lambda: announcements.announced(announced(verdict),
                                                   tally(1, 0))),
          "Primzahlen: 'Richtig' was announced on the bus")
    check(wait_for(lambda: label_named(page, RIGHT + "1")) is not None,
          f"Primzahlen: the counter reads '{RIGHT}1'")
    # The question and the buttons' description follow the next number together.
    again = wait_for(lambda: task_numbers(PRIME_PAGE, question.get_name())
                     and yes.get_description() == question.get_name()
                     and no.get_description() == question.get_name()
                     and question.get_name())
    check(bool(again), f"Primzahlen: the question on show and on 'JA'/'NEIN' reads '{again}'")


def focused_object(application):
    """The control with the focus. The page control reports the focus of its row of tabs
    as its own, and the current tab always says it is focused: both are passed over."""
    for accessible in descendants(application):
        if focused(accessible) and accessible.get_role() not in (Atspi.Role.FILLER,
                                                                 Atspi.Role.PAGE_TAB):
            return accessible
    return None


def spoken(accessible):
    """Role, name and description: what a screen reader says for a control with the focus."""
    text = f"{accessible.get_role_name()}: \"{accessible.get_name()}\""
    if accessible.get_description():
        text += f" (Beschreibung: \"{accessible.get_description()}\")"
    return text


def keyboard_path(application, title):
    """Tabs from the row of tabs once round the page and back; returns what a screen reader
    says at each stop. Every stop must have a name to say."""
    tabs = tab_list(application)
    tabs.grab_focus()
    require(wait_for(lambda: focused(tabs)), f"{title}: the row of tabs takes the focus")
    path = []
    previous = spoken(tabs)
    for _ in range(12):
        press(KEY_TAB)

        def moved():
            now = focused_object(application)
            return now if now is not None and spoken(now) != previous else None
        stop = wait_for(moved)
        if stop is None:
            require(False, f"{title}: Tab moves the focus on from {previous}")
        if stop.get_role() == Atspi.Role.PAGE_TAB_LIST:
            break
        previous = spoken(stop)
        check(bool(stop.get_name()), f"{title}: Tab reaches {previous}, which has a name")
        path.append(previous)
    else:
        require(False, f"{title}: Tab comes back to the row of tabs")
    print(f"{title}: Tab path: " + " -> ".join(path), flush=True)
    return path


def open_next_page(application, title):
    """Moves to the next page with the Right arrow key on the row of tabs."""
    tabs = tab_list(application)
    require(tabs is not None, "the row of tabs is a page tab list")
    tabs.grab_focus()
    require(wait_for(lambda: focused(tabs)), "the row of tabs takes the focus")
    press(KEY_RIGHT)

    def title_on_show():
        page = page_on_show(application)
        return page if page is not None and page.get_name() == title else None
    page = wait_for(title_on_show)
    require(page is not None, f"Right on the row of tabs brings up '{title}'")
    tab = wait_for(lambda: find(tabs, Atspi.Role.PAGE_TAB, name=title))
    check(tab is not None and wait_for(lambda: focused(tab)),
          f"the tab '{title}' is read as the one with the focus")


def run(program, listing_path):
    require(accessibility_bus_works(), "org.a11y.Bus answers in the private D-Bus session")
    with tempfile.TemporaryDirectory() as home:
        # The runtime folder stays the D-Bus session's own (the private desktop makes it).
        environment = dict(private_home(home, runtime=False), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_ACCESSIBILITY="1")
        process = subprocess.Popen([program], env=environment)
        try:
            session(process, listing_path)
        finally:
            stop(process, TIMEOUT)


def session(process, listing_path):
    application = find_application()
    require(application is not None, "the program is found on the accessibility bus")
    read_fresh(application)
    # A desktop's window manager gives the new window the keyboard; Xvfb has none.
    x11 = Session()
    window = x11.find_window(CAPTION, timeout=TIMEOUT)
    require(window is not None, "the window is mapped")
    x11.focus(window)
    announcements = Announcements()

    tabs = wait_for(lambda: tab_list(application))
    require(tabs is not None, "the row of tabs is on the bus")
    captions = [tab.get_name() for tab in children(tabs) if tab.get_role() == Atspi.Role.PAGE_TAB]
    check(captions == PAGES, f"the row of tabs reads {captions}")

    listings = []
    for index, title in enumerate(PAGES):
        if index > 0:
            open_next_page(application, title)
        page = wait_for(lambda: page_on_show(application))
        require(page is not None and page.get_name() == title,
                f"the page on show is named '{title}'")
        listings.append((title, listing(page), keyboard_path(application, title)))
        print(f"--- {title}")
        print("\n".join(listings[-1][1]), flush=True)

        for name in (SPOKEN["summary"],):
            panel = find(page, Atspi.Role.PANEL, name=name)
            check(panel is not None, f"{title}: a group named '{name}' holds the tally")
        check(label_named(page, RIGHT + NO_COUNT) is not None
              and label_named(page, WRONG + NO_COUNT) is not None,
              f"{title}: both counters read '{NO_COUNT}' before the first answer")

        if title != PRIME_PAGE:
            counts = [0, 0]
            answer_on_entry_page(application, announcements, title, True, counts)
            if index == 0:
                answer_on_entry_page(application, announcements, title, False, counts)
                check(wait_for(lambda: find(page, Atspi.Role.LABEL,
                                            name=VERDICTS["answer"]["wrong"]) is None),
                      f"{title}: the verdict is gone again a moment later")
        else:
            answer_prime_question(application, announcements)

    check(process.poll() is None, "the program is still running")
    if listing_path:
        with open(listing_path, "w", encoding="utf-8") as out:
            for title, lines, path in listings:
                out.write(f"## {title}\n\n```\n" + "\n".join(lines) + "\n```\n\n")
                out.write("Tab:\n\n" + "".join(f"{n}. {stop}\n" for n, stop in
                                                enumerate(path, 1)) + "\n")


def main():
    program = sys.argv[1]
    listing_path = sys.argv[2] if len(sys.argv) > 2 else None
    try:
        run(program, listing_path)
    except Stop:
        pass
    return summary()


if __name__ == "__main__":
    sys.exit(main())
