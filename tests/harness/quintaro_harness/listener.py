"""A stand-in for a screen reader on the accessibility bus: registers for the event classes a
screen reader (Orca) asks for, object, window and focus events, and takes every event off the
bus, so that programs do the work they do for a screen reader. The desktop's --screen-reader
starts it (python3 -m quintaro_harness.desktop --screen-reader).

Prints "ready" once its events are registered, and on SIGTERM, to stderr, how many events it
received."""

import signal
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

EVENT_CLASSES = ("object:", "window:", "focus:")


def main():
    received = [0]

    def on_event(event):
        received[0] += 1

    listener = Atspi.EventListener.new(on_event)
    for event_class in EVENT_CLASSES:
        if not listener.register(event_class):
            sys.exit(f"the registry refused the events {event_class}")
    print("ready", flush=True)

    def on_end(*_):
        print(f"screen reader's stand-in: {received[0]} events received", file=sys.stderr)
        sys.exit(0)

    signal.signal(signal.SIGTERM, on_end)
    GLib.timeout_add(200, lambda: True)  # lets Python see the signal while the loop runs
    Atspi.event_main()


if __name__ == "__main__":
    main()
