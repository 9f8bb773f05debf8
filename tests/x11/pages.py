"""The seven pages as a child meets them through a screen reader: the captions of the row of
tabs, first to last, and for each page how its task is read out and how a child works out
the answer. Written down by hand, once, for every test that goes through the
accessibility bus."""

import math
import re

PAGES = ["Addition", "Subtraktion", "Multiplikation", "Division", "Wurzeln",
         "Quadratzahlen", "Primzahlen"]

PRIME_PAGE = "Primzahlen"


def is_prime(number):
    return number >= 2 and all(number % d for d in range(2, math.isqrt(number) + 1))


# The task as it is read, {0} and {1} standing for its numbers, and the answer: a number, or
# on the prime page whether the number is a prime.
TASKS = {
    "Addition": ("{0} plus {1} ist gleich", lambda a, b: a + b),
    "Subtraktion": ("{0} minus {1} ist gleich", lambda a, b: a - b),
    "Multiplikation": ("{0} mal {1} ist gleich", lambda a, b: a * b),
    "Division": ("{0} geteilt durch {1} ist gleich", lambda a, b: a // b),
    "Wurzeln": ("Wurzel aus {0} ist gleich", math.isqrt),
    "Quadratzahlen": ("{0} hoch 2 ist gleich", lambda a: a * a),
    "Primzahlen": ("Ist diese Zahl eine Primzahl? {0}", is_prime),
}


def task_numbers(title, sentence):
    """The numbers of `sentence` when it reads as a task of page `title`, else None."""
    spoken, _ = TASKS[title]
    pattern = re.escape(spoken).replace(r"\{0\}", r"(\d+)").replace(r"\{1\}", r"(\d+)")
    match = re.fullmatch(pattern, sentence or "")
    return [int(number) for number in match.groups()] if match else None


def answer(title, numbers):
    _, solve = TASKS[title]
    return solve(*numbers)
