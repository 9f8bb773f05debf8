"""The facts of Quintaro's window as the tests know them, read from window.json: the captions
of the pages (first to last), the verdicts, the colours, the client area at each resolution,
the rectangles of the layout at 120 pixels per inch, the names a screen reader finds, how an
announcement says the tally, and for each page how a screen reader reads its task and how a
child works out the answer.

    FACTS                 everything of window.json, as it stands there
    PAGES, PRIME_PAGE     the captions of the row of tabs; the prime page's caption
    CLIENT_AREA           {dots per inch: (width, height)}
    GREEN, RED            the colours of a right and of a wrong answer
    TEXTS, NO_COUNT       the texts of the controls; a counter's text before any answer
    SPOKEN                the names, descriptions and verdicts on the accessibility bus
    TASKS                 {page: (spoken task, how to work it out)}
    task_sentence(), task_pattern(), task_numbers(), answer(), is_prime(), announced(),
    tally(), scaled()"""

import json
import math
import os
import re

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "window.json"),
          encoding="utf-8") as _file:
    FACTS = json.load(_file)

CAPTION = FACTS["caption"]
PAGES = [page["caption"] for page in FACTS["pages"]]
PRIME_PAGE = next(page["caption"] for page in FACTS["pages"] if page["kind"] == "prime")
CLIENT_AREA = {int(dpi): tuple(size) for dpi, size in FACTS["clientArea"].items()}
GREEN = tuple(FACTS["colours"]["right"])
RED = tuple(FACTS["colours"]["wrong"])
RECTANGLES = FACTS["rectangles"]
TEXTS = FACTS["texts"]
NO_COUNT = TEXTS["noCount"]
SPOKEN = FACTS["accessibility"]
APPLICATION_NAMES = tuple(SPOKEN["applicationNames"])


def is_prime(number):
    return number >= 2 and all(number % d for d in range(2, math.isqrt(number) + 1))


# How a child works out the answer from the task's numbers: a number, or on the prime page
# whether the number is a prime.
_SOLVE = {
    "Addition": lambda a, b: a + b,
    "Subtraktion": lambda a, b: a - b,
    "Multiplikation": lambda a, b: a * b,
    "Division": lambda a, b: a // b,
    "Wurzeln": math.isqrt,
    "Quadratzahlen": lambda a: a * a,
    "Primzahlen": is_prime,
}

# The task as it is read, {0} and {1} standing for its numbers, and the answer.
TASKS = {page["caption"]: (page["spokenTask"], _SOLVE[page["caption"]])
         for page in FACTS["pages"]}


def task_sentence(title, numbers):
    """The task of page `title` with `numbers` as a screen reader reads it."""
    spoken, _ = TASKS[title]
    return spoken.format(*numbers)


def task_pattern(title):
    """A pattern for the task of page `title` that catches its numbers."""
    spoken, _ = TASKS[title]
    return re.escape(spoken).replace(r"\{0\}", r"(\d+)").replace(r"\{1\}", r"(\d+)")


def task_numbers(title, sentence):
    """The numbers of `sentence` when it reads as a task of page `title`, else None."""
    match = re.fullmatch(task_pattern(title), sentence or "")
    return [int(number) for number in match.groups()] if match else None


def answer(title, numbers):
    _, solve = TASKS[title]
    return solve(*numbers)


def announced(verdict):
    """How a verdict is announced on the bus: its words, ended by a full stop."""
    return verdict.rstrip("!") + "."


def tally(right, wrong):
    """Both counts as an announcement says them: "Richtige Antworten 1, falsche Antworten
    noch keine." """
    shown = [str(count) if count else NO_COUNT for count in (right, wrong)]
    return SPOKEN["tally"].format(*shown)


def scaled(value, target, current=FACTS["designResolution"]):
    """value x target / current, rounded to the nearest integer, halves away from zero: how
    the window maps a length of its layout to another resolution."""
    numerator = 2 * value * target
    magnitude = (abs(numerator) + current) // (2 * current)
    return -magnitude if numerator < 0 else magnitude
