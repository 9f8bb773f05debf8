#!/usr/bin/python3
"""A blind child's session with Quintaro in the browser, heard through the screen reader Orca:
Debian's Chromium (not headless, renderer accessibility on) shows the served page on the
private desktop of orca_session.py, and Orca, with its default settings, reads the page's
elements through the accessibility bus. Driven with the keyboard only, and never with Orca's
own switch between its modes (Orca+A): Orca has to choose its mode by itself.

- Tab from the page's start through the first page: Orca names each control with its role
  and state, the tab "Addition", the chosen level button in its group, "zurücksetzen" in the
  summary, "überprüfen", and the answer field "Deine Antwort" with its task.
- In the answer field Orca is in its focus mode, so typed digits reach the field whole: the
  task Orca read is answered right until a right answer has two digits, then wrong; after each
  Enter Orca reads the verdict, both tallies and the task from the live region.
- Back to the level buttons, whose next one is chosen as Orca lets a child (the arrow key, and
  Space where Orca's browse mode keeps the arrow for itself): the level's message is heard.
- The arrow keys on the row of tabs change the page: Orca names the new tab and reads the
  page's message.
- From a button, in Orca's browse mode, Down from the document's start reads the page line by
  line: the task's heading and numbers, the levels, the tallies with their numbers, the
  buttons, and the live region's last verdict.
- Orca's title command (Orca+KP_Enter) says the page's title "Quintaro"; no word of Orca's
  for an embedded object is ever said.

Usage: orca_browser.py SITE [TRANSCRIPT]
  SITE        the servable folder of the browser build
  TRANSCRIPT  optional file for the transcript: each action and what Orca said"""

import os
import re
import socket
import sys
import tempfile

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from quintaro_harness import atspi  # noqa: E402
from quintaro_harness.checks import check, require  # noqa: E402
from quintaro_harness.window import CAPTION, NO_COUNT, PAGES, SPOKEN, TEXTS, announced, \
    answer, tally, task_numbers, task_pattern, task_sentence  # noqa: E402

import orca_session  # noqa: E402
from orca_session import Child, focus_window, join_desktop, \
    run_on_private_desktop  # noqa: E402

TIMEOUT = 60.0  # seconds for the page to load and for Orca to speak after a key
BROWSER_FLAGS = [
    # --test-type: no bar about the flags the test needs, which Orca would read in English.
    "--no-sandbox", "--test-type", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-extensions",
    "--disable-features=Translate,MediaRouter,OptimizationHints", "--password-store=basic",
    "--force-renderer-accessibility", "--lang=de", "--window-position=0,0",
    "--window-size=1000,700",
]

# Orca's words (German, from its translations and the accessibility bus's role names): the
# roles of a tab, a radio button, a button and a text field, a radio button's state, and
# Orca's two modes. Orca 43 and Orca 48 both say these.
# As patterns: a push button is a "Druckknopf" to Orca 43 and a "Knopf" to Orca 48.
TAB_ROLE, RADIO_ROLE, BUTTON_ROLE, ENTRY_ROLE = "Seitenreiter", "Radioknopf", "(?:Druckk|K)nopf", \
    "Eingabefeld"
CHECKED, NOT_CHECKED = "ausgewählt", "nicht ausgewählt"
FOCUS_MODE, BROWSE_MODE = "Fokus-Modus", "Stöbern-Modus"
# Orca's name for an object it does not know, which the canvas page of old was to it.
EMBEDDED = re.compile(r"\b(?:embedded|eingebettet)", re.IGNORECASE)

FIRST = PAGES[0]
LEVELS = ["0 bis 10", "0 bis 20"]  # the first page's first two levels, as they are spoken
heard_announcements = []


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def accepts(port):
    """Whether a web server listens on `port` of 127.0.0.1 yet."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1):
            return True
    except OSError:
        return False


def flat(lines):
    """What was said as one line, single spaces."""
    return " ".join(" ".join(lines).split())


def said(lines, pattern):
    """The last match of `pattern` in what was said, or None."""
    matches = list(re.finditer(pattern, flat(lines)))
    return matches[-1] if matches else None


def last_mode(lines, before=None):
    """The mode Orca said last (among `lines`), or `before`."""
    modes = [line for line in lines if line.strip() in (FOCUS_MODE, BROWSE_MODE)]
    return modes[-1].strip() if modes else before


def control(name, role, state=None):
    """A pattern for Orca naming a control: its name, its state and its role, in the order Orca
    43 ("0 bis 10. ausgewählt Radioknopf") or Orca 48 ("0 bis 10 ausgewählt Radioknopf.") says
    them."""
    words = [re.escape(name) + r"\.?"]
    if state is not None:
        words.append(re.escape(state))
    words.append(role + r"\b\.?")
    return r"(?<![\w-])" + r" ".join(words)


class Session:
    """The child at the keyboard, and what the test knows of the page from what Orca said."""

    def __init__(self, desktop):
        self.child = Child(desktop, None)
        self.mode = None
        self.counts = [0, 0]
        # The web server's address as Orca reads it, which is no text of the page's.
        self.address = None

    def act(self, action, keys=(), expected=()):
        lines = self.child.act(action, keys=keys, expected=expected, exempt=self.address)
        self.mode = last_mode(lines, self.mode)
        for word in EMBEDDED.findall(flat(lines)):
            check(False, f"{action}: '{word}' must not be said")
        return lines

    def until(self, action, keys, pattern, presses=8):
        """Presses `keys` until Orca says something matching `pattern`; all that was said."""
        heard = []
        for _ in range(presses):
            heard += self.act(action, keys=keys)
            if said(heard, pattern):
                break
        return heard

    def message(self, action, lines, start, pattern):
        """The live region's message: a line of what was said that begins with `start` and
        matches `pattern` (the whole message); the match, or None (a failed check)."""
        for line in reversed(lines):
            text = " ".join(line.split())
            if text.startswith(start):
                match = re.fullmatch(pattern + r"\.?", text)
                check(match is not None, f"{action}: Orca reads the message '{text}' as "
                                         f"'{pattern}'")
                if match:
                    heard_announcements.append(line.strip())
                return match
        check(False, f"{action}: Orca reads the message '{start} ...'")
        return None

    def listen_for(self, action, keys, start):
        """Presses `keys` and listens until a line beginning with `start` is said: Orca reads a
        polite live region once it is done with the key's echo and the focus."""
        def has_message(lines):
            return any(" ".join(line.split()).startswith(start) for line in lines)
        return self.act(action, keys=keys, expected=[has_message])


# ---- the page's start, and Tab through the first page ---------------------------------------

def wait_until_ready(timeout):
    """The page is attached to its program once the answer field's description is a task: the
    field's task, as the page gives it to the bus (None when it does not come)."""
    def task():
        desktop_root = Atspi.get_desktop(0)
        for application in atspi.children(desktop_root):
            if (application.get_name() or "").lower() != "chromium":
                continue
            entry = atspi.find(application, Atspi.Role.ENTRY, SPOKEN["entry"])
            if entry is not None and task_numbers(FIRST, entry.get_description()):
                return entry.get_description()
        return None
    return atspi.wait_for(task, timeout)


def walk_first_page(session, loading):
    """Tab from the page's start through every control of the first page; returns the task
    Orca read with the answer field. `loading`: what Orca said while the page loaded."""
    add = task_pattern(FIRST)
    expected = {
        f"the tab '{FIRST}'": control(FIRST, TAB_ROLE),
        f"the chosen level '{LEVELS[0]}' in its group":
            re.escape(TEXTS["levelFrame"]) + r".*?" + control(LEVELS[0], RADIO_ROLE, CHECKED),
        f"'{TEXTS['reset']}' in the summary":
            re.escape(SPOKEN["summary"]) + r".*?" + control(TEXTS["reset"], BUTTON_ROLE),
        f"'{TEXTS['check']}'": control(TEXTS["check"], BUTTON_ROLE),
        f"'{SPOKEN['entry']}' with its task": control(SPOKEN["entry"], ENTRY_ROLE) + " " + add,
    }
    found = {}
    # Orca 43 may land on the tab while the page loads and name it with its mode ("Addition
    # Seitenreiter." then "Fokus-Modus"); the first Tab then reaches the tab without a word,
    # as Orca takes it for the object it has just named. The child has heard the tab's name.
    tab = f"the tab '{FIRST}'"
    if (any(re.fullmatch(expected[tab], line.strip()) for line in loading)
            and any(line.strip() == FOCUS_MODE for line in loading)):
        found[tab] = loading
    for _ in range(len(expected)):
        lines = session.act("Tab", keys=("Tab",))
        for what, pattern in expected.items():
            if what not in found and said(lines, pattern):
                found[what] = lines
        if said(lines, control(SPOKEN["entry"], ENTRY_ROLE)):
            break
    for what in expected:
        check(what in found, f"Tab through '{FIRST}': Orca names {what}")
    entry = said(found.get(f"'{SPOKEN['entry']}' with its task", []),
                 expected[f"'{SPOKEN['entry']}' with its task"])
    require(entry is not None, f"Tab reaches '{SPOKEN['entry']}' and Orca reads its task")
    return [int(number) for number in entry.groups()]


# ---- answers in the field, in Orca's focus mode ---------------------------------------------

def answer_in_field(session, task, right):
    """Types the answer to `task` (right, or one more) and Enter; Orca must read the verdict,
    both tallies and the next task (right) or the same one (wrong). Returns the task on show."""
    typed = answer(FIRST, task) + (0 if right else 1)
    before = task_sentence(FIRST, task)
    session.counts[0 if right else 1] += 1
    verdicts = SPOKEN["verdicts"]["answer"]
    words = announced(verdicts["right" if right else "wrong"])
    follows = r"Nächste Aufgabe\. " + task_pattern(FIRST) if right else \
        r"Die Aufgabe bleibt\. (" + re.escape(before) + ")"
    session.child.type(str(typed))
    action = f"{FIRST}: '{before}' mit {typed} und Enter beantwortet " \
             f"({'richtig' if right else 'falsch'})"
    lines = session.listen_for(action, ("Return",), words)
    message = session.message(action, lines, words, re.escape(
        f"{words} {tally(*session.counts)}") + " " + follows)
    if message is None:
        return None
    return task if not right else [int(number) for number in message.groups()]


def answers(session, task):
    """Right answers until one has two digits, then a wrong one: every digit must reach the
    field, as only in Orca's focus mode."""
    # Orca says its focus mode as it takes the field; the digits reaching the field whole (a
    # right answer of two digits heard as right) show it.
    check(session.mode != BROWSE_MODE, f"Orca has not said its browse mode last in "
                                       f"'{SPOKEN['entry']}' (it said '{session.mode}')")
    for _ in range(12):
        two_digits = answer(FIRST, task) >= 10
        task = answer_in_field(session, task, right=True)
        require(task is not None, "a right answer is heard as right")
        if two_digits:
            break
    check(two_digits, "a right answer of two digits was typed and heard as right")
    stays = answer_in_field(session, task, right=False)
    check(stays == task, "a wrong answer: the task stays")
    return task


# ---- the level buttons and the row of tabs ---------------------------------------------------

def choose_level(session):
    """Shift+Tab back to the chosen level; the next level chosen. Returns the new task."""
    lines = session.until("Umschalt+Tab (bis zur Stufe)", ("shift+Tab",),
                          control(LEVELS[0], RADIO_ROLE, CHECKED))
    require(said(lines, control(LEVELS[0], RADIO_ROLE, CHECKED)),
            f"Shift+Tab reaches the chosen level '{LEVELS[0]}'")
    start = f"{LEVELS[1]} gewählt."
    pattern = re.escape(f"{start} Neue Aufgabe.") + " " + task_pattern(FIRST)
    action = f"{FIRST}: Pfeil nach unten auf der Stufe '{LEVELS[0]}'"
    lines = session.act(action, keys=("Down",))
    if not any(" ".join(line.split()).startswith(start) for line in lines):
        # In Orca's browse mode the arrow moves Orca's caret to the next level button, which
        # Orca names as not chosen; Space chooses it.
        check(said(lines, control(LEVELS[1], RADIO_ROLE, NOT_CHECKED)),
              f"{action}: Orca names the next level '{LEVELS[1]}', not chosen")
        action = f"{FIRST}: Leertaste auf der Stufe '{LEVELS[1]}'"
        lines = session.listen_for(action, ("space",), start)
    match = session.message(action, lines, start, pattern)
    require(match is not None, "the level's message is heard")
    return [int(number) for number in match.groups()]


def change_pages(session, task):
    """Shift+Tab to the tab of the first page; Right and Left on the row of tabs."""
    lines = session.until(f"Umschalt+Tab (bis {FIRST})", ("shift+Tab",),
                          control(FIRST, TAB_ROLE))
    require(said(lines, control(FIRST, TAB_ROLE)), f"Shift+Tab reaches the tab '{FIRST}'")
    second = PAGES[1]
    for key, title, known in (("Right", second, None), ("Left", FIRST, task)):
        action = f"Pfeil nach {'rechts' if key == 'Right' else 'links'} auf der Reiterleiste: " \
                 f"zur Seite {title}"
        lines = session.listen_for(action, (key,), f"{title}. ")
        check(said(lines, control(title, TAB_ROLE)), f"{action}: Orca names the tab '{title}'")
        spoken = re.escape(task_sentence(title, known)) if known else task_pattern(title)
        session.message(action, lines, f"{title}. ", re.escape(f"{title}.") + " " + spoken)


# ---- browse mode ----------------------------------------------------------------------------

def read_lines(session, start, step, patterns, limit=10):
    """Does `start` (an action and its keys), then presses `step` (an action and its key) until
    Orca has said everything of `patterns`, twice nothing at all, or `limit` presses; checks
    that each pattern was said."""
    heard = session.act(start[0], keys=start[1])
    silent = 0
    for _ in range(limit):
        if all(said(heard, pattern) for pattern in patterns.values()):
            break
        before = len(heard)
        heard += session.act(step[0], keys=(step[1],))
        silent = silent + 1 if len(heard) == before else 0
        if silent == 2:
            break
    for what, pattern in patterns.items():
        check(said(heard, pattern) is not None, f"browse mode: Orca reads {what}")


def browse(session, task, counts):
    """In Orca's browse mode, line by line, what a sighted child sees is read as text: from
    "zurücksetzen" up to the summary's heading, then down through the tallies and on to the
    last verdict; Down from the document's start to the task. (Down from the start through the
    whole page does not do: Orca 48 says nothing for the lines of a level frame it passes.)"""
    # The numbers in their order, each sign between them read as a word ("1. plus 17. gleich");
    # Orca 48 names the page it enters before the sign ("Addition Rollleiste plus").
    numbers = r"\.? (?:\w+ ){1,3}".join(str(number) for number in task)
    shown = [str(count) if count else NO_COUNT for count in counts]
    verdict = announced(SPOKEN["verdicts"]["answer"]["wrong"])
    # The focus on "überprüfen": Shift+Tab to "zurücksetzen", in browse mode on a button.
    lines = session.until(f"Umschalt+Tab (bis {TEXTS['reset']})", ("shift+Tab",),
                          control(TEXTS["reset"], BUTTON_ROLE))
    require(said(lines, control(TEXTS["reset"], BUTTON_ROLE)),
            f"Shift+Tab reaches '{TEXTS['reset']}'")
    # Caption, then count; a sign between them read out is caught as such (NEVER).
    # Up past both tallies to the summary's heading, then Down through them in their order and
    # on past the window to the page's live region, whose newest line is the last verdict.
    read_lines(session, ("5 x Pfeil nach oben (Stöbern-Modus)", ("Up",) * 5),
               ("Pfeil nach unten (Stöbern-Modus)", "Down"), {
                   "the tally of right answers": re.escape(SPOKEN["rightCounter"].strip())
                   + r"\D{0,16}?\b" + re.escape(shown[0]) + r"\b",
                   "the tally of wrong answers": re.escape(SPOKEN["wrongCounter"].strip())
                   + r"\D{0,16}?\b" + re.escape(shown[1]) + r"\b",
                   "the last verdict": re.escape(verdict) + " " + re.escape(tally(*counts))},
               limit=14)
    read_lines(session, ("Strg+Pos1 (Stöbern-Modus)", ("ctrl+Home",)),
               ("Pfeil nach unten (Stöbern-Modus)", "Down"), {
                   "the task's heading": re.escape(TEXTS["taskHeading"].rstrip(":")),
                   f"the task's numbers ({', '.join(map(str, task))})":
                       rf"(?<!\d){numbers}\b"})


def title(session):
    """Orca's command for the title (Orca+KP_Enter, desktop layout) says the page's title."""
    lines = session.act("Orca+Enter auf dem Ziffernblock (Titel)", keys=("Insert+KP_Enter",),
                        expected=[CAPTION])
    check(any(line.strip().rstrip(".") == CAPTION for line in lines),
          f"Orca says the title '{CAPTION}'")


# ---- the session ----------------------------------------------------------------------------

# The site's own web server, as ./browser.sh --serve runs it.
SERVE_SITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app",
                          "browser", "serve-site.mjs")


def session(desktop, site):
    port = free_port()
    desktop.start("web-server", ["node", SERVE_SITE, site, "--port", str(port),
                                 "--bind", "127.0.0.1"])
    # Chromium opens the page at once: a server still starting would give it the browser's
    # own error page to read first, as a real child never meets it.
    desktop.wait_until(lambda: accepts(port), "the web server")
    profile = tempfile.mkdtemp(prefix="chromium-", dir=desktop.folder)
    url = f"http://127.0.0.1:{port}/"
    child = Session(desktop)  # listens from here on
    # Orca 48 may name the page's frame by its address before the page's title has come
    # ("127 .0 .0 .1 Doppelpunkt 44071 Rahmen"): the colon before the test server's port is
    # the browser's, where a school's web address has none.
    child.address = re.compile(rf"127\W+0\W+0\W+1\W+Doppelpunkt\W+{port}\b")
    desktop.start_program(["chromium", *BROWSER_FLAGS, f"--user-data-dir={profile}",
                           f"--app={url}"])
    join_desktop(desktop)
    orca_session.TIMEOUT = TIMEOUT
    focus_window(desktop, f"Chromium shows the page '{CAPTION}'", interval=0.5)
    require(wait_until_ready(TIMEOUT) is not None, "the page is attached to its program")
    # Orca tells of the page's loading and may read all of it (Orca 48 does, with pauses
    # between its pieces); the child listens until it is done, as a child would before the
    # first key. (A key pressed while Orca 48 still reads the page stops the reading, but
    # leaves Orca in its browse mode on the control the key reaches, the answer field too.)
    quiet = orca_session.QUIET
    orca_session.QUIET = 5.0
    try:
        loading = child.act("Die Seite wird geladen", expected=[CAPTION])
    finally:
        orca_session.QUIET = quiet

    task = walk_first_page(child, loading)
    answers(child, task)
    task = choose_level(child)
    change_pages(child, task)
    # Once more into the field for a wrong answer, whose verdict the live region then holds;
    # Shift+Tab to the button "überprüfen" beside it, where Orca reads in its browse mode.
    lines = child.until(f"Tab (bis {SPOKEN['entry']})", ("Tab",),
                        control(SPOKEN["entry"], ENTRY_ROLE))
    require(said(lines, control(SPOKEN["entry"], ENTRY_ROLE) + " " + re.escape(
        task_sentence(FIRST, task))), f"Tab reaches '{SPOKEN['entry']}' with its task")
    answer_in_field(child, task, right=False)
    lines = child.until(f"Umschalt+Tab (bis {TEXTS['check']})", ("shift+Tab",),
                        control(TEXTS["check"], BUTTON_ROLE))
    require(said(lines, control(TEXTS["check"], BUTTON_ROLE)),
            f"Shift+Tab reaches '{TEXTS['check']}'")
    # Orca does not always say that it leaves its focus mode here; that it reads line by line
    # below is what shows its browse mode.
    browse(child, task, child.counts)
    title(child)


def second_witness(desktop):
    """Orca's own log, complete once Orca has ended, must hold every message of the page that
    the speech file has: the file shows what Orca sent, not something else."""
    orca_session.heard_announcements[:] = heard_announcements
    orca_session.second_witness(desktop)


def main():
    site = os.path.abspath(sys.argv[1])
    transcript_path = sys.argv[2] if len(sys.argv) > 2 else None
    return run_on_private_desktop(session, site, transcript_path, second_witness)


if __name__ == "__main__":
    sys.exit(main())
