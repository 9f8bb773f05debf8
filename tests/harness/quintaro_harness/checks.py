"""How the scripts that test the real program report: one line per check, "ok" or "FAIL",
a last line that sums up, and an exit status that says whether every check held.

    check(condition, message)    prints the line; true when the check held
    require(condition, message)  the same, and raises Stop when it failed
    summary()                    prints the last line and gives the exit status"""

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


def summary(passed="all checks passed"):
    """Prints the last line (`passed` when every check held) and gives the exit status."""
    print(f"{len(failures)} failed" if failures else passed, flush=True)
    return 1 if failures else 0
