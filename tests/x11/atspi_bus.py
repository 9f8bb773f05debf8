"""What the tests that go through the accessibility bus (AT-SPI) share: delivering the bus's
events, waiting for something to appear there, finding the program and walking what it
offers. Each test starts its own bus and program; this module only reads."""

import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

TIMEOUT = 30.0  # seconds; generous for a loaded machine


def pump():
    """Delivers the bus events that have arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(probe, timeout=TIMEOUT):
    """The first true value `probe` returns within `timeout` seconds, or None."""
    deadline = time.monotonic() + timeout
    while True:
        pump()
        try:
            value = probe()
        except GLib.Error:  # an object went away while we looked at it
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(0.05)


def find_application(names=("Quintaro", "quintaro"), timeout=TIMEOUT):
    """The program on the bus under one of `names`, once it is there; None after `timeout`."""
    def probe():
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            if application is not None and application.get_name() in names:
                return application
        return None
    return wait_for(probe, timeout)


def showing(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.SHOWING)


def focused(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.FOCUSED)


def children(accessible):
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            yield child


def descendants(accessible, only_showing=True):
    """Everything below `accessible`, depth first; only what is on show unless told."""
    for child in children(accessible):
        if only_showing and not showing(child):
            continue
        yield child
        yield from descendants(child, only_showing)
