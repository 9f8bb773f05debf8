"""How the scripts that test the real program report: one line per check, "ok" or "FAIL",
a last line that sums up, and an exit status that says whether every check held."""

failures = []


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)
    return condition


class Stop(Exception):
    """A step failed that every later step needs."""


def require(condition, message):
    if not check(condition, message):
        raise Stop(message)
    return condition


def summary():
    """Prints the last line and gives the exit status."""
    print(f"{len(failures)} failed" if failures else "all checks passed")
    return 1 if failures else 0
