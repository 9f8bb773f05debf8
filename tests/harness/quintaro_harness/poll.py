"""Waiting without a fixed sleep: until a probe gives a true value, or until what a probe
gives has stopped changing. Every wait of the harness goes through here.

    until(probe, timeout)           the first true value of probe(), else its last value
    steady(take, timeout, repeats)  the value of take() once it came `repeats` times alike"""

import operator
import time

TIMEOUT = 30.0  # seconds; generous for a loaded machine


def until(probe, timeout=TIMEOUT, interval=0.05):
    """Calls `probe` every `interval` seconds until it gives a true value, and gives that; once
    `timeout` seconds have passed, gives what the last call (made after the deadline) gave."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


def steady(take, timeout=10.0, interval=0.1, repeats=2, unlike=None, same=operator.eq):
    """Calls `take` every `interval` seconds until it has given the same value `repeats` times
    in a row (a value other than `unlike`, where that is given; `same` tells whether two
    values are the same). Gives (value, True) then, or (the last value, False) once `timeout`
    seconds have passed."""
    deadline = time.monotonic() + timeout
    values = [take()]
    while True:
        last = values[-repeats:]
        if len(last) == repeats and all(same(v, last[0]) for v in last) and \
                (unlike is None or not same(last[0], unlike)):
            return last[0], True
        if time.monotonic() > deadline:
            return values[-1], False
        time.sleep(interval)
        values.append(take())
