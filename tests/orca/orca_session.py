#!/usr/bin/python3
"""A blind child's session with Quintaro and the screen reader Orca, heard through what Orca
says. Everything runs on a desktop of its own (private_desktop.py): Orca speaks German
through speech-dispatcher into a file, and the program is driven with the keyboard only.

On every page the child answers right and wrong; on the first also with the button
"überprüfen" and with an empty field, changes the level and resets the tallies; pages are changed with Ctrl+Tab, Ctrl+Shift+Tab
and the arrow keys on the row of tabs; the prime question is answered with "JA" and "NEIN".
After each action the test checks what Orca said: the verdict, both tallies with their
numbers and the task, whose numbers it reads from the task labels on show; and that no
container noise, no spoken punctuation and no word in capitals was said.

Usage: orca_session.py PROGRAM [TRANSCRIPT]
  PROGRAM     the quintaro executable
  TRANSCRIPT  optional file for the transcript: each action and what Orca said"""

import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from quintaro_harness import poll  # noqa: E402
from quintaro_harness.atspi import children, descendants, find_application, read_fresh, \
    showing  # noqa: E402
from quintaro_harness.checks import Stop, check, failures, require, summary  # noqa: E402
from quintaro_harness.desktop import stop  # noqa: E402
from quintaro_harness.window import CAPTION, NO_COUNT, PAGES, PRIME_PAGE, SPOKEN, TEXTS, \
    announced, answer, is_prime, tally, task_sentence  # noqa: E402

from private_desktop import UNREADABLE, OrcaDesktop, StartError  # noqa: E402

TIMEOUT = 30.0  # seconds for Orca to start speaking after a key; a loaded machine is slow
QUIET = 1.2  # seconds without new speech after which Orca is done with a key

# Orca's echo of the keys the test presses (and of digits typed); a key press is answered
# once Orca says more.
KEY_ECHO = {"Tab", "Umschalt links", "Steuerung links", "Leerzeichen", "Enter"}

# Never to be heard: a container's role on the way into a page, punctuation read out as a
# word at Orca's default level, signs read as signs, and words in capitals that speech may
# spell ("JA", "RICHTIG").
NEVER = [re.compile(pattern) for pattern in (
    r"Schichtleiste", r"Doppelpunkt", r"Semikolon", r"Strich", r"Ausrufezeichen",
    r"Fragezeichen", r"\b[A-ZÄÖÜ]{2,}\b")]
transcript = []


# ---- what is on the screen, through the accessibility bus -----------------------------------

class Screen:
    """Reads the task on show from the task labels, whose names are their texts."""

    def __init__(self, timeout):
        self.application = find_application(timeout=timeout)
        require(self.application is not None, "the program is on the accessibility bus")
        read_fresh(self.application)

    def page(self, title):
        """The page on show; it must be `title`."""
        for accessible in descendants(self.application):
            if accessible.get_name() == title and accessible.get_role() == Atspi.Role.FILLER:
                return accessible
        return None

    def numbers(self, title):
        """The numbers of the task on show on page `title`, left to right."""
        page = self.page(title)
        require(page is not None, f"the page '{title}' is on show")
        numbers = []
        for label in children(page):
            if label.get_role() != Atspi.Role.LABEL or not showing(label):
                continue
            # The prime number is read with its question; the others stand alone.
            match = re.fullmatch(rf"(?:{re.escape(TEXTS['question'])} )?(\d+)", label.get_name())
            if match:
                numbers.append(int(match.group(1)))
        require(numbers, f"{title}: numbers on show")
        return numbers

    def task(self, title):
        return task_sentence(title, self.numbers(title))

    def answer(self, title):
        return answer(title, self.numbers(title))


# ---- the keyboard and what Orca says --------------------------------------------------------

class Child:
    def __init__(self, desktop, screen):
        self.desktop = desktop
        self.screen = screen
        self.heard_so_far = len(desktop.spoken())

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--delay", "120", *names],
                       env=self.desktop.environment, check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "120", text],
                       env=self.desktop.environment, check=True)

    def listen(self, expected=()):
        """What Orca says from now until it is quiet: every line, once all of `expected`
        were said (or the time is up). Each is a phrase, or a test of the lines said."""
        heard = {"size": len(self.desktop.spoken()), "changed": time.monotonic()}

        def done():
            text = self.desktop.spoken()
            if len(text) != heard["size"]:
                heard.update(size=len(text), changed=time.monotonic())
            said = text[self.heard_so_far:]
            # An unreadable piece is the echo of a typed character as speech-dispatcher 0.12
            # hands it over (Orca's debug log has the character): like a digit's echo, it is
            # no more than the echo of a key.
            lines = [line.strip() for line in said.splitlines()
                     if line.strip() and line.strip() != UNREADABLE]
            heard.update(text=text, lines=lines)
            complete = all(phrase(lines) if callable(phrase) else phrase in " ".join(said.split())
                           for phrase in expected)
            # More than the echo of keys: the focus or the announcement has been read.
            quiet = (time.monotonic() - heard["changed"] >= QUIET
                     and any(line not in KEY_ECHO and not line.isdigit()
                             for line in heard["lines"]))
            return complete and quiet
        poll.until(done, TIMEOUT, interval=0.1)
        self.heard_so_far = len(heard["text"])
        return heard["lines"]

    def act(self, action, keys=(), expected=(), exempt=None):
        """Presses `keys` and returns what Orca said; checks that nothing was said that
        must never be, apart from what the pattern `exempt` matches."""
        if keys:
            self.keys(*keys)
        lines = self.listen(expected)
        transcript.append((action, lines))
        print(f"--- {action}\n" + "\n".join(f"    {line}" for line in lines), flush=True)
        said = " ".join(lines)
        if exempt is not None:
            said = exempt.sub(" ", said)
        for never in NEVER:
            for word in never.findall(said):
                check(False, f"{action}: '{word}' must not be said")
        return lines

    def tab_to(self, name, limit=8, backwards=False):
        """Tabs until Orca names the control `name`, as a child listens for it; returns all
        that Orca said on the way."""
        heard = []
        key = "Umschalt+Tab" if backwards else "Tab"
        for _ in range(limit):
            lines = self.act(f"{key} (bis {name})", keys=("shift+Tab",) if backwards else ("Tab",))
            heard += lines
            if any(line.startswith(name) for line in lines):
                return heard
        require(False, f"Tab reaches '{name}'")


# How each Orca says a message of the program: Orca 43 reads the notification that appears
# with it, its role in front ("Benachrichtigung 0 bis 20 gewählt. ..."); Orca 48 speaks the
# announcement as it stands.
NOTIFICATION_ROLE = "Benachrichtigung "
heard_announcements = []


def announcement(lines, start):
    """The last line that says a message of the program beginning with `start` and going on
    after it, or None."""
    for line in reversed(lines):
        message = line.removeprefix(NOTIFICATION_ROLE)
        if message.startswith(start) and len(message) > len(start):
            return line
    return None


def announcing(start):
    """A test of the lines said: a message beginning with `start` is among them."""
    return lambda lines: announcement(lines, start) is not None


def check_announcement(action, lines, parts, absent=()):
    """A message of the program holds `parts` in this order, none of `absent`, and is the last
    thing said: whatever Orca says after it would cut it off."""
    message = announcement(lines, parts[0])
    if not check(message is not None, f"{action}: Orca says the message '{parts[0]} ...'"):
        return None
    heard_announcements.append(message)
    position = 0
    for part in parts:
        found = message.find(part, position)
        check(found >= 0, f"{action}: '{part}' is said (in order)")
        position = found + len(part) if found >= 0 else position
    for part in absent:
        check(part not in message, f"{action}: '{part}' is not said")
    check(lines[-1] == message, f"{action}: nothing is said after it to cut it off")
    return message


def check_verdict(action, lines, verdicts, right, counts, what, task):
    """The message after an answer: the verdict, both tallies, then "Nächste Aufgabe." (or
    "Zahl") and the new task after a right answer, "Die Aufgabe bleibt." and the task it
    keeps after a wrong one; never the other verdict."""
    said, other = announced(verdicts["right"]), announced(verdicts["wrong"])
    follows, never = f"Nächste {what}.", "bleibt"
    if not right:
        said, other = other, said
        follows, never = f"Die {what} bleibt.", "Nächste"
    check_announcement(action, lines, [said, tally(*counts), follows, task],
                       absent=[other, never])


# ---- the session ----------------------------------------------------------------------------

def answer_on_page(child, title, counts, right, text=None, by_button=False):
    """Types an answer (right, one off, or `text`) and Enter, or Shift+Tab to "überprüfen"
    and Space; checks what Orca says."""
    screen = child.screen
    before = screen.task(title)
    answer = text if text is not None else str(screen.answer(title) + (0 if right else 1))
    kind = "richtig" if right else ("leer" if answer == "" else "falsch")
    counts[0 if right else 1] += 1
    if answer:
        child.type(answer)
    if by_button:
        child.tab_to("überprüfen", backwards=True)
        keys, how = ("space",), "Leertaste auf 'überprüfen'"
    else:
        keys, how = ("Return",), "Enter"
    action = f"{title}: '{before}' mit {answer or 'nichts'} und {how} beantwortet ({kind})"
    expected_start = announced(SPOKEN["verdicts"]["answer"]["right" if right else "wrong"])
    lines = child.act(action, keys=keys, expected=[announcing(expected_start)])
    after = screen.task(title)
    if not right:
        check(after == before, f"{action}: the task on show stays")
    check_verdict(action, lines, SPOKEN["verdicts"]["answer"], right, counts, "Aufgabe", after)


def first_page(child, counts):
    screen = child.screen
    title = PAGES[0]
    # Through the summary to the answer field: each tally once, caption then value.
    lines = child.tab_to(SPOKEN["entry"])
    said = " ".join(lines)
    for caption in (SPOKEN["rightCounter"] + NO_COUNT, SPOKEN["wrongCounter"] + NO_COUNT):
        check(said.count(caption) == 1, f"{title}: the summary reads '{caption}' once")
    check(said.find("Anzahl der richtigen") < said.find("Anzahl der falschen"),
          f"{title}: the summary reads the right answers first")
    check(said.count("Anzahl der") == 2, f"{title}: no caption is read on its own")
    check(screen.task(title) in " ".join(lines),
          f"{title}: the field is read with the task '{screen.task(title)}'")

    answer_on_page(child, title, counts, right=True)
    answer_on_page(child, title, counts, right=False, by_button=True)
    answer_on_page(child, title, counts, right=False, text="")

    # Another level: Tab to the chosen level button, Down chooses the next one.
    child.tab_to("0 bis 10")
    action = f"{title}: Pfeil nach unten auf der Stufe '0 bis 10'"
    lines = child.act(action, keys=("Down",), expected=[announcing("0 bis 20 gewählt.")])
    check_announcement(action, lines, ["0 bis 20 gewählt.", "Neue Aufgabe.",
                                       screen.task(title)])

    # Reset: Tab to "zurücksetzen", Space presses it.
    child.tab_to("zurücksetzen")
    action = f"{title}: Leertaste auf 'zurücksetzen'"
    lines = child.act(action, keys=("space",), expected=[announcing("Zurückgesetzt.")])
    counts[:] = [0, 0]
    check_announcement(action, lines, ["Zurückgesetzt.", tally(0, 0), "Die Aufgabe bleibt.",
                                       screen.task(title)])


def change_page(child, title, how):
    """Moves to page `title` by Ctrl+Tab, Ctrl+Shift+Tab or Right on the row of tabs."""
    if how == "row":
        # A tab is read with its role: "Seitenreiter-Liste" (Orca 43), "Seitenreiter" (Orca 48).
        child.tab_to(f"{PAGES[PAGES.index(title) - 1]} Seitenreiter", backwards=True)
        keys, name = ("Right",), "Pfeil nach rechts auf der Reiterleiste"
    elif how == "back":
        keys, name = ("ctrl+shift+Tab",), "Strg+Umschalt+Tab"
    else:
        keys, name = ("ctrl+Tab",), "Strg+Tab"
    action = f"{name}: zur Seite {title}"
    lines = child.act(action, keys=keys, expected=[announcing(f"{title}. ")])
    check_announcement(action, lines, [f"{title}. ", child.screen.task(title)])


def prime_page(child, counts):
    screen = child.screen
    title = PRIME_PAGE
    yes, no = SPOKEN["yes"], SPOKEN["no"]
    child.tab_to(yes)
    for button, keys in ((yes, ("space",)), (no, ("Return",))):
        if button == no:
            child.tab_to(no, limit=1)
        number = screen.numbers(title)[0]
        right = is_prime(number) == (button == yes)
        counts[0 if right else 1] += 1
        key = "Leertaste" if keys == ("space",) else "Enter"
        action = f"{title}: {number}, '{button}' mit {key}"
        verdict = announced(SPOKEN["verdicts"]["prime"]["right" if right else "wrong"])
        lines = child.act(action, keys=keys, expected=[announcing(verdict)])
        if not right:
            check(screen.numbers(title)[0] == number, f"{action}: the number stays")
        check_verdict(action, lines, SPOKEN["verdicts"]["prime"], right, counts, "Zahl",
                      screen.task(title))
    # One right and one wrong answer at least: the button that gives the missing one.
    focused = no
    while counts[0] == 0 or counts[1] == 0:
        number = screen.numbers(title)[0]
        want_right = counts[0] == 0
        button = yes if is_prime(number) == want_right else no
        if button != focused:
            child.tab_to(button, limit=1, backwards=button == yes)
            focused = button
        counts[0 if want_right else 1] += 1
        action = f"{title}: {number}, '{button}' mit Leertaste"
        verdict = announced(SPOKEN["verdicts"]["prime"]["right" if want_right else "wrong"])
        lines = child.act(action, keys=("space",), expected=[announcing(verdict)])
        check_verdict(action, lines, SPOKEN["verdicts"]["prime"], want_right, counts, "Zahl",
                      screen.task(title))


def session(desktop, program):
    process = desktop.start_program([program])
    try:
        run_session(desktop, process)
    finally:
        stop(process, TIMEOUT)


def join_desktop(desktop):
    """Makes this process a client of the private desktop's X server and session bus."""
    environment = desktop.environment
    os.environ.update(DISPLAY=environment["DISPLAY"],
                      DBUS_SESSION_BUS_ADDRESS=environment["DBUS_SESSION_BUS_ADDRESS"])


def focus_window(desktop, what, interval=0.2):
    """Waits for the window titled like the program and gives it the keyboard, as a
    desktop's window manager does (Xvfb has none)."""
    environment = desktop.environment

    def visible_window():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{CAPTION}$"],
                               env=environment, capture_output=True, text=True).stdout.split()
        return found[0] if found else None
    window = poll.until(visible_window, TIMEOUT, interval=interval)
    require(window is not None, what)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=environment, check=True)


def run_session(desktop, process):
    join_desktop(desktop)
    screen = Screen(TIMEOUT)
    focus_window(desktop, "the window is on show")
    child = Child(desktop, screen)
    lines = child.act("Das Fenster bekommt den Fokus", expected=[CAPTION, PAGES[0]])
    check(any(PAGES[0] in line for line in lines), "Orca reads the window and the tab "
          f"'{PAGES[0]}'")

    counts = [0, 0]
    first_page(child, counts)
    ways = {"Subtraktion": "ctrl", "Multiplikation": "row", "Division": "ctrl",
            "Wurzeln": "row", "Quadratzahlen": "ctrl", "Primzahlen": "row"}
    for title in PAGES[1:]:
        change_page(child, title, ways[title])
        counts = [0, 0]
        if title == PRIME_PAGE:
            prime_page(child, counts)
        else:
            child.tab_to(SPOKEN["entry"])
            answer_on_page(child, title, counts, right=True)
            answer_on_page(child, title, counts, right=False)
    change_page(child, "Quadratzahlen", "back")
    check(process.poll() is None, "the program is still running")


def write_transcript(path):
    with open(path, "w", encoding="utf-8") as out:
        for action, lines in transcript:
            out.write(f"{action}\n")
            for line in lines:
                out.write(f"    {line}\n")


def second_witness(desktop):
    """Orca's own log, complete once Orca has ended, must hold every message of the program
    that the speech file has: the file shows what Orca sent, not something else."""
    try:
        with open(desktop.orca_log_path, encoding="utf-8", errors="replace") as log:
            said = re.findall(r"SPEECH OUTPUT: '(.*?)' ?\{", log.read())
    except OSError:
        said = []
    check(bool(said), "Orca's debug log has its speech")
    missing = [line for line in heard_announcements if line not in said]
    check(bool(heard_announcements) and not missing,
          f"Orca's debug log has every message of the speech file "
          f"({len(heard_announcements)}); missing: {missing}")


def run_on_private_desktop(play, target, transcript_path, afterwards=None):
    """Plays `play(desktop, target)` on a private desktop with Orca, then `afterwards(desktop)`
    once it is shut down; writes the transcript, keeps the logs where a check failed, and gives
    the exit status."""
    desktop = OrcaDesktop()
    try:
        with desktop:
            print(f"private desktop in {desktop.folder}", flush=True)
            try:
                play(desktop, target)
            except Stop:
                pass
        if afterwards is not None:
            afterwards(desktop)
    except StartError as error:
        check(False, f"the private desktop starts: {error}")
    if transcript_path:
        write_transcript(transcript_path)
    if failures:
        print(f"logs kept in {desktop.folder}")
    else:
        desktop.remove()
    return summary()


def main():
    program = os.path.abspath(sys.argv[1])
    transcript_path = sys.argv[2] if len(sys.argv) > 2 else None
    return run_on_private_desktop(session, program, transcript_path, second_witness)


if __name__ == "__main__":
    sys.exit(main())
