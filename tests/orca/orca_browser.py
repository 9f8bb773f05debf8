#!/usr/bin/python3
"""A blind child's session with Quintaro in the browser, heard through the screen reader Orca:
Debian's Chromium (not headless, renderer accessibility on) shows the served page on the
private desktop of orca_session.py, and Orca reads the page through the accessibility bus.
Driven with the keyboard only: Tab onto the answer field, a wrong and a right answer, a level
change, a reset, a page change on the row of tabs and "JA" on the prime page. After each, the
test checks that Orca spoke what the window says, as the Linux test hears it from the
program itself; the numbers of each task come from what Orca said of it before.

Ctrl+Tab belongs to the browser (it changes the browser's tab), so pages are changed on the
row of tabs.

Usage: orca_browser.py SITE [TRANSCRIPT]
  SITE        the servable folder of the browser build
  TRANSCRIPT  optional file for the transcript: each action and what Orca said"""

import os
import re
import socket
import sys
import tempfile

from quintaro_harness.checks import check, require
from quintaro_harness.window import CAPTION, SPOKEN, announced, answer, is_prime, tally, \
    task_pattern, task_sentence

import orca_session
from orca_session import Child, focus_window, join_desktop, run_on_private_desktop

TIMEOUT = 60.0  # seconds for the page to load and Orca to read it; WebGL is drawn in software
BROWSER_FLAGS = [
    "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-extensions",
    "--disable-features=Translate,MediaRouter,OptimizationHints", "--password-store=basic",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--force-renderer-accessibility",
    "--lang=de", "--window-position=0,0", "--window-size=1000,700",
]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def said_with_numbers(lines, sentence):
    """The numbers of `sentence` (a pattern) where Orca said it last, or None."""
    matches = list(re.finditer(sentence, " ".join(" ".join(lines).split())))
    return [int(number) for number in matches[-1].groups()] if matches else None


def expect(child, action, keys, sentence):
    """Presses `keys`; Orca must say a line matching `sentence` (a pattern); its numbers."""
    lines = child.act(action, keys=keys, expected=[])
    numbers = said_with_numbers(lines, sentence)
    for _ in range(3):
        if numbers is not None:
            break
        # Orca reads a live region once it is done with the key's echo: listen on.
        more = child.act(f"{action} (weiter)", expected=[])
        lines += more
        numbers = said_with_numbers(lines, sentence)
    check(numbers is not None, f"{action}: Orca says '{sentence}'")
    return numbers


# The site's own web server, as ./browser.sh --serve runs it.
SERVE_SITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app",
                          "browser", "serve-site.mjs")


def session(desktop, site):
    port = free_port()
    desktop.start("web-server", ["node", SERVE_SITE, site, "--port", str(port),
                                 "--bind", "127.0.0.1"])
    # A German page in a browser of another language: the page itself asks Chromium not to
    # offer a translation, which Orca would read.
    profile = tempfile.mkdtemp(prefix="chromium-", dir=desktop.folder)
    url = f"http://127.0.0.1:{port}/"
    desktop.start_program(["chromium", *BROWSER_FLAGS, f"--user-data-dir={profile}",
                           f"--app={url}"])
    join_desktop(desktop)
    focus_window(desktop, f"Chromium shows the page '{CAPTION}'", interval=0.5)
    child = Child(desktop, None)
    orca_session.TIMEOUT = TIMEOUT
    # The window is drawn once the program runs; the page's first words are its title.
    heard = child.act("Die Seite wird geladen", expected=[CAPTION])
    # Orca passes every key to an application only in its focus mode, which it chooses by
    # itself when the focus moves onto one. The drawing area has the focus from the start,
    # and Orca does not always take that as a move (it may hear of the drawing area's caret
    # first); then the child switches, as Orca's users do, with Orca+A. Orca may go back to
    # its browse mode right after that (it did where it heard only then that the page had
    # loaded, seconds late): then the child switches once more.
    def last_mode(lines):
        modes = [line for line in lines if line in ("Fokus-Modus", "Stöbern-Modus")]
        return modes[-1] if modes else None

    for _ in range(3):
        if last_mode(heard) == "Fokus-Modus":
            break
        heard = child.act("Orca+A (Fokus-Modus)", keys=("Insert+a",), expected=["Fokus-Modus"])
    require(last_mode(heard) == "Fokus-Modus", "Orca+A switches Orca to its focus mode")

    # Tab into the window and on to the answer field: its name, kind and task.
    entry = SPOKEN["entry"]
    add = task_pattern("Addition")
    heard = child.tab_to(entry, limit=10)
    task = said_with_numbers(heard, rf"{re.escape(entry)}\. Eingabefeld\. {add}")
    require(task is not None, f"Tab onto the answer field: Orca says '{entry}. Eingabefeld.' "
                              "and the task")

    right_words = announced(SPOKEN["verdicts"]["answer"]["right"])
    wrong_words = announced(SPOKEN["verdicts"]["answer"]["wrong"])
    child.type(str(answer("Addition", task) + 1))
    stays = expect(child, f"Addition: '{task_sentence('Addition', task)}' mit falscher Antwort "
                          "und Enter",
                   ("Return",), rf"{re.escape(wrong_words + ' ' + tally(0, 1))} "
                                rf"Die Aufgabe bleibt\. {add}")
    check(stays == task, "a wrong answer: the task stays")
    child.type(str(answer("Addition", task)))
    task = expect(child, f"Addition: '{task_sentence('Addition', task)}' mit richtiger Antwort "
                         "und Enter",
                  ("Return",), rf"{re.escape(right_words + ' ' + tally(1, 1))} "
                               rf"Nächste Aufgabe\. {add}")

    child.tab_to("0 bis 10")
    expect(child, "Addition: Pfeil nach unten auf der Stufe '0 bis 10'", ("Down",),
           rf"0 bis 20 gewählt\. Neue Aufgabe\. {add}")
    child.tab_to("zurücksetzen")
    expect(child, "Addition: Leertaste auf 'zurücksetzen'", ("space",),
           rf"Zurückgesetzt\. {re.escape(tally(0, 0))} Die Aufgabe bleibt\. {add}")

    child.tab_to("Addition", backwards=True)
    expect(child, "Pfeil nach rechts auf der Reiterleiste: zur Seite Subtraktion", ("Right",),
           rf"Subtraktion\. {task_pattern('Subtraktion')}")
    for title in ("Multiplikation", "Division", "Wurzeln", "Quadratzahlen"):
        child.act(f"Pfeil nach rechts: {title}", keys=("Right",), expected=[f"{title}."])
    question = task_pattern("Primzahlen")
    number = expect(child, "Pfeil nach rechts auf der Reiterleiste: zur Seite Primzahlen",
                    ("Right",), rf"Primzahlen\. {question}")
    yes = SPOKEN["yes"]
    heard = child.tab_to(yes, limit=10)
    number = said_with_numbers(heard, rf"{re.escape(yes)}\. Knopf\. {question}") or number
    require(number is not None, f"'{yes}' is read with the question")
    right = is_prime(number[0])
    verdict = announced(SPOKEN["verdicts"]["prime"]["right" if right else "wrong"])
    counts = (1, 0) if right else (0, 1)
    next_words = r"Nächste Zahl\." if right else r"Die Zahl bleibt\."
    expect(child, f"Primzahlen: {number[0]}, '{yes}' mit Leertaste", ("space",),
           rf"{re.escape(verdict + ' ' + tally(*counts))} {next_words} {question}")


def main():
    site = os.path.abspath(sys.argv[1])
    transcript_path = sys.argv[2] if len(sys.argv) > 2 else None
    return run_on_private_desktop(session, site, transcript_path)


if __name__ == "__main__":
    sys.exit(main())
