"""What the tests that go through the accessibility bus (AT-SPI) share: delivering the bus's
events, waiting for something to appear there, finding the program and walking what it
offers. Each test starts its own bus and program; this module only reads.

    wait_for(probe)                   polls while delivering the bus's events
    find_application()                the program on the bus
    children(), descendants(), find() walking what it offers
    showing(), focused(), extents()   what one object says of itself"""

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from quintaro_harness import poll  # noqa: E402
from quintaro_harness.window import APPLICATION_NAMES  # noqa: E402

TIMEOUT = poll.TIMEOUT


def pump():
    """Delivers the bus events that have arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(probe, timeout=TIMEOUT):
    """The first true value `probe` returns within `timeout` seconds, or None."""
    def delivered():
        pump()
        try:
            return probe()
        except GLib.Error:  # an object went away while we looked at it
            return None
    return poll.until(delivered, timeout) or None


def find_application(names=APPLICATION_NAMES, timeout=TIMEOUT):
    """The program on the bus under one of `names`, once it is there; None after `timeout`."""
    def probe():
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            if application is not None and application.get_name() in names:
                return application
        return None
    return wait_for(probe, timeout)


def read_fresh(application):
    """Makes the bus read every value of the program anew instead of from its cache."""
    try:
        application.set_cache_mask(Atspi.Cache.NONE)
    except (AttributeError, GLib.Error):
        pass


def showing(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.SHOWING)


def focused(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.FOCUSED)


def extents(accessible):
    """(x, y, width, height) on the screen; under Wayland, in the window."""
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    return (box.x, box.y, box.width, box.height)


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


def find(root, role, name=None, only_showing=True):
    """The first (showing) descendant of `root` with `role` and the name, or None."""
    for accessible in descendants(root, only_showing):
        if accessible.get_role() != role:
            continue
        if name is None or accessible.get_name() == name:
            return accessible
    return None
