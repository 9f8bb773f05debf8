#!/usr/bin/python3
"""Runs a command in a D-Bus session as a desktop would; with-desktop-bus.sh starts it inside
dbus-run-session.

Usage: desktop_bus.py session COMMAND [ARGS...]
       desktop_bus.py screen-reader COMMAND [ARGS...]
       desktop_bus.py listen

session        runs COMMAND on the session bus as it is.
screen-reader  first starts what a desktop runs where a screen reader is on: the accessibility
               bus, launched as the desktop's autostart entry does (at-spi-bus-launcher
               --launch-immediately) with the screen reader switched on (--screen-reader=1),
               so that it puts the bus's address on the X root window (AT_SPI_BUS) and answers
               ScreenReaderEnabled true; the registry (activated on the accessibility bus);
               and a listener (this program with "listen") that registers for the event
               classes a screen reader listens to and takes every event off the bus. Then it
               runs COMMAND, and stops the listener and the launcher after it.
listen         the listener; prints "ready" once its events are registered, and on SIGTERM
               how many events it received.

Exits with COMMAND's status.
"""

import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

TIMEOUT = 30.0  # seconds to wait for the accessibility bus on a loaded machine
# A screen reader (Orca) asks for object, window and focus events, each by its class.
EVENT_CLASSES = ("object:", "window:", "focus:")


def accessibility_bus_address():
    """The address that org.a11y.Bus gives on the session bus, or None while it has none.
    The call must not start the bus: the session would then launch a second launcher of its
    own, without the screen reader, and ours would lose the name to it."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    try:
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                  None, GLib.VariantType("(s)"),
                                  Gio.DBusCallFlags.NO_AUTO_START, 5000, None)
    except GLib.Error:
        return None
    return reply.unpack()[0] or None


def screen_reader_status():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                              "Get", GLib.Variant("(ss)", ("org.a11y.Status",
                                                           "ScreenReaderEnabled")),
                              GLib.VariantType("(v)"), Gio.DBusCallFlags.NO_AUTO_START, 5000,
                              None)
    return reply.unpack()[0]


def listen():
    received = [0]

    def on_event(event):
        received[0] += 1

    listener = Atspi.EventListener.new(on_event)
    for event_class in EVENT_CLASSES:
        if not listener.register(event_class):
            sys.exit(f"the registry refused the events {event_class}")
    print("ready", flush=True)

    def on_end(*_):
        print(f"screen-reader listener: {received[0]} events received", file=sys.stderr)
        sys.exit(0)

    signal.signal(signal.SIGTERM, on_end)
    GLib.timeout_add(200, lambda: True)  # lets Python see the signal while the loop runs
    Atspi.event_main()


def with_screen_reader(command):
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately",
                                 "--screen-reader=1"], stdin=subprocess.DEVNULL)
    listener = None
    try:
        deadline = time.monotonic() + TIMEOUT
        while accessibility_bus_address() is None:
            if launcher.poll() is not None or time.monotonic() > deadline:
                sys.exit("the accessibility bus did not start")
            time.sleep(0.05)
        if not screen_reader_status():
            sys.exit("the accessibility bus says the screen reader is off")
        listener = subprocess.Popen([sys.executable, __file__, "listen"],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
        if listener.stdout.readline().strip() != "ready":
            sys.exit("the listener did not register its events")
        return subprocess.run(command).returncode
    finally:
        for process in (listener, launcher):
            if process is not None and process.poll() is None:
                process.terminate()
                process.wait(timeout=10)


def main():
    mode, command = sys.argv[1], sys.argv[2:]
    if mode == "listen":
        listen()
    elif mode == "screen-reader":
        sys.exit(with_screen_reader(command))
    elif mode == "session":
        sys.exit(subprocess.run(command).returncode)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
