"""A private desktop for a test, a benchmark or a script run by hand: an X server of its own
(Xvfb on a free display, announcing the resolution asked for), a D-Bus session bus of its
own, the accessibility bus with its registry, and HOME and XDG folders of its own. Every
process is started here and stopped here by its process id; nothing of the machine's own
session is used.

    private_home(home)            an environment whose HOME and XDG folders lie in `home`
    stop(process), kill(process)  ends a process that still runs: asked first, or at once
    XServer, SessionBus           one Xvfb, one dbus-daemon
    PrivateDesktop                processes started in order and stopped the other way round

As a command, it runs COMMAND on such a desktop and gives COMMAND's exit status:

    python3 -m quintaro_harness.desktop [--dpi N] [--screen WxH] [--no-x-server]
                                        [--session-bus | --screen-reader] COMMAND [ARGS...]

  --dpi N         the X server's resolution, announced to programs as Xft.dpi (96)
  --screen WxH    the X server's screen (1280x1024)
  --no-x-server   no X server, and no DISPLAY or WAYLAND_DISPLAY of the caller's
  --session-bus   a session bus of its own whose accessibility bus (org.a11y.Bus) starts on
                  demand, and a runtime folder of its own (XDG_RUNTIME_DIR)
  --screen-reader the session bus, and on it what a desktop runs where a screen reader is on:
                  the accessibility bus launched with the screen reader switched on, so that
                  it answers ScreenReaderEnabled true, its registry, and a stand-in for the
                  screen reader that takes its events off the bus (quintaro_harness.listener)"""

import argparse
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile

from quintaro_harness import poll

STARTUP_TIMEOUT = 60.0  # seconds; a loaded 2-core machine starts some services slowly


class StartError(Exception):
    """A part of the desktop did not start."""


def private_home(home, runtime=True):
    """The environment for a program whose HOME and XDG folders lie in `home`, so that it
    reads and writes nothing of the machine's own; with `runtime`, its XDG_RUNTIME_DIR too."""
    environment = dict(os.environ, HOME=home,
                       XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"))
    if runtime:
        folder = os.path.join(home, "runtime")
        os.makedirs(folder, 0o700, exist_ok=True)
        environment["XDG_RUNTIME_DIR"] = folder
    return environment


def stop(process, timeout=30.0):
    """Ends `process` (from subprocess.Popen) if it still runs: asks it to end, and after
    `timeout` seconds kills it."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def kill(process):
    """Kills `process` (from subprocess.Popen) at once if it still runs, and reaps it."""
    if process is not None and process.poll() is None:
        process.kill()
        process.wait()


def command_line(pid):
    """The command line of process `pid`, words separated by spaces, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return None


def children(pid):
    """`pid`'s children as the kernel lists them: (process id, command line) each."""
    found = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as listing:
                found += [(int(child), command_line(child)) for child in listing.read().split()]
    except OSError:
        pass
    return found


class XServer:
    """Xvfb on a display number it picks itself. With `dpi`, the server has that resolution
    and, unless `announce` is false, announces it to programs as Xft.dpi, which the window
    follows."""

    def __init__(self, dpi=None, screen=(1280, 1024), environment=None, output=None,
                 announce=True, timeout=30.0):
        read, write = os.pipe()
        command = ["Xvfb", "-displayfd", str(write), "-screen", "0",
                   f"{screen[0]}x{screen[1]}x24", "-nolisten", "tcp", "-noreset"]
        if dpi is not None:
            command += ["-dpi", str(dpi)]
        self.process = subprocess.Popen(command, pass_fds=(write,), env=environment,
                                        stdout=output,
                                        stderr=subprocess.STDOUT if output else None)
        os.close(write)
        with os.fdopen(read) as pipe:
            ready, _, _ = select.select([pipe], [], [], timeout)
            number = pipe.readline().strip() if ready else ""
        if not number:
            stop(self.process)
            raise StartError("Xvfb did not start (it told no display number)")
        self.display = ":" + number
        if dpi is not None and announce:
            subprocess.run(["xrdb", "-merge", "-nocpp", "-"], input=f"Xft.dpi: {dpi}\n",
                           text=True, check=True,
                           env=dict(environment or os.environ, DISPLAY=self.display))

    def stop(self):
        stop(self.process)


class SessionBus:
    """A D-Bus session bus: with `config`, that configuration file; else the system's session
    configuration, which starts the accessibility bus on demand, listening on `address` where
    it is given."""

    def __init__(self, address=None, config=None, environment=None, stderr=None):
        command = ["dbus-daemon", "--nofork", "--print-address=1"]
        command += [f"--config-file={config}"] if config else ["--session"]
        if address:
            command.append(f"--address={address}")
        self.process = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE,
                                        stderr=stderr, text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            stop(self.process)
            raise StartError("dbus-daemon did not tell its address")

    def stop(self):
        stop(self.process)

    def client_pids(self):
        """The process ids of the bus's connections (a connection gone meanwhile, such as the
        one that asked for the names, has none)."""
        names = self._call("ListNames")
        pids = []
        for name in (line.split('"')[1] for line in names if line.startswith('string ":')):
            reply = self._call("GetConnectionUnixProcessID", f"string:{name}")
            pids += [int(line.split()[1]) for line in reply if line.startswith("uint32 ")]
        return pids

    def _call(self, method, *arguments):
        reply = subprocess.run(
            ["dbus-send", f"--bus={self.address}", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", f"org.freedesktop.DBus.{method}", *arguments],
            capture_output=True, text=True)
        return [line.strip() for line in reply.stdout.splitlines()]


# A session bus with no services to activate: whatever runs on it is started here.
_BUS_WITHOUT_ACTIVATION = """<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class PrivateDesktop:
    """Processes started in order and stopped the other way round, by process id, with a
    folder of its own for their files and logs. `environment` is what programs on this
    desktop get (the caller's, or `environment` where given); each start_* adds to it. Use
    as a context manager, or call stop() and remove()."""

    def __init__(self, environment=None, prefix="quintaro-desktop-"):
        self.folder = tempfile.mkdtemp(prefix=prefix)
        self._processes = []  # (name, Popen), in the order they were started
        # (process id, command line): children that the programs started themselves
        self._adopted = []
        self.environment = dict(os.environ if environment is None else environment)

    def path(self, *parts):
        """A folder below the desktop's own, made if missing."""
        path = os.path.join(self.folder, *parts)
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def start(self, name, command, log=True, **options):
        """Starts `command` on this desktop; with `log`, its output goes to logs/NAME.out."""
        options.setdefault("env", self.environment)
        if log:
            options.setdefault("stdout", open(os.path.join(self.path("logs"), name + ".out"),
                                              "w"))
            options.setdefault("stderr", subprocess.STDOUT)
        process = subprocess.Popen(command, **options)
        self.adopt(name, process)
        return process

    def adopt(self, name, process):
        """Stops `process`, started elsewhere, with the others."""
        self._processes.append((name, process))

    def alive(self, name):
        """True while the process `name` runs; StartError once it has ended."""
        for known, process in self._processes:
            if known == name and process.poll() is not None:
                raise StartError(f"{name} ended with status {process.returncode}; see "
                                 f"{self.folder}/logs/{name}.out")
        return True

    def wait_until(self, probe, what, timeout=STARTUP_TIMEOUT):
        """The first true value of `probe`; StartError if there is none within `timeout`."""
        value = poll.until(probe, timeout, interval=0.1)
        if not value:
            raise StartError(f"{what}: not within {timeout:.0f} s")
        return value

    def start_x_server(self, dpi=96, screen=(1280, 1024), announce=True, log=True):
        output = open(os.path.join(self.path("logs"), "Xvfb.out"), "w") if log else None
        server = XServer(dpi, screen, self.environment, output, announce)
        self.adopt("Xvfb", server.process)
        self.environment["DISPLAY"] = server.display
        return server

    def start_session_bus(self, activation=True):
        """A session bus; with `activation`, the system's session configuration, which starts
        the accessibility bus on demand; without, a bus that starts nothing by itself."""
        config = None
        if not activation:
            config = os.path.join(self.folder, "session-bus.conf")
            with open(config, "w") as out:
                out.write(_BUS_WITHOUT_ACTIVATION.format(folder=self.path("bus")))
        log = open(os.path.join(self.path("logs"), "dbus-daemon.out"), "w")
        bus = SessionBus(config=config, environment=self.environment, stderr=log)
        self.adopt("dbus-daemon", bus.process)
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        return bus

    def start_accessibility_bus(self, screen_reader=False):
        """The accessibility bus launcher (it runs the bus itself) and the registry, started
        here on the session bus (on one without activation, nothing else would start them).
        With `screen_reader`, the launcher has the screen reader switched on."""
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib

        def connect(address):
            return Gio.DBusConnection.new_for_address_sync(
                address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def has_owner(connection, name):
            reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus", "NameHasOwner",
                                         GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                                         Gio.DBusCallFlags.NONE, 5000, None)
            return reply.unpack()[0]

        command = ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"]
        options = {}
        if screen_reader:
            command.append("--screen-reader=1")
            # The launcher keeps the switch in the desktop's settings: here in memory only.
            options["env"] = dict(self.environment, GSETTINGS_BACKEND="memory")
        launcher = self.start("at-spi-bus-launcher", command, **options)
        session = connect(self.environment["DBUS_SESSION_BUS_ADDRESS"])

        def address():
            self.alive("at-spi-bus-launcher")
            if not has_owner(session, "org.a11y.Bus"):
                return None
            reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                      "GetAddress", None, GLib.VariantType("(s)"),
                                      Gio.DBusCallFlags.NONE, 10000, None)
            return reply.unpack()[0]
        bus = self.wait_until(address, "the accessibility bus")
        self._adopted += children(launcher.pid)  # the accessibility bus
        self.start("at-spi2-registryd", ["/usr/libexec/at-spi2-registryd"],
                   env=dict(self.environment, AT_SPI_BUS_ADDRESS=bus))
        accessibility = connect(bus)
        self.wait_until(lambda: self.alive("at-spi2-registryd")
                        and has_owner(accessibility, "org.a11y.atspi.Registry"),
                        "the accessibility registry")
        accessibility.close_sync(None)
        if screen_reader:
            reply = session.call_sync(
                "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", ("org.a11y.Status", "ScreenReaderEnabled")),
                GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 10000, None)
            if not reply.unpack()[0]:
                raise StartError("the accessibility bus says the screen reader is off")
        session.close_sync(None)

    def start_screen_reader_stand_in(self, timeout=STARTUP_TIMEOUT):
        """quintaro_harness.listener on the accessibility bus, once it has registered for a
        screen reader's events; what it tells at its end goes to stderr."""
        from quintaro_harness import listener
        process = self.start("listener", [sys.executable, listener.__file__], log=False,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
        ready, _, _ = select.select([process.stdout], [], [], timeout)
        if not ready or process.stdout.readline().strip() != "ready":
            raise StartError("the screen reader's stand-in did not register its events")

    def stop(self):
        """Stops everything started here, the last started first, by process id."""
        for _, process in reversed(self._processes):
            if process.poll() is None:
                # Some programs stop what they started; note it first.
                started = children(process.pid)
                stop(process, timeout=15)
                self._adopted += started
        # A child its parent did not stop; the command line tells it is still that process.
        for pid, line in self._adopted:
            if line is not None and command_line(pid) == line:
                try:
                    os.kill(pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        self._processes, self._adopted = [], []

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.stop()
        self.remove()


def _size(text):
    width, height = text.lower().split("x")
    return int(width), int(height)


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m quintaro_harness.desktop",
                                     description="Runs COMMAND on a private desktop.")
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--screen", type=_size, default=(1280, 1024))
    parser.add_argument("--no-x-server", action="store_true")
    parser.add_argument("--session-bus", action="store_true")
    parser.add_argument("--screen-reader", action="store_true")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    arguments = parser.parse_args(argv)
    if not arguments.command:
        parser.error("no COMMAND")
    arguments.session_bus |= arguments.screen_reader

    # Ended from outside (a test's time is up): stop what was started here all the same.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    with PrivateDesktop() as desktop:
        environment = desktop.environment
        if arguments.no_x_server:
            environment.pop("DISPLAY", None)
            environment.pop("WAYLAND_DISPLAY", None)
        if arguments.session_bus:
            for name in ("DBUS_SESSION_BUS_ADDRESS", "DBUS_STARTER_ADDRESS",
                         "DBUS_STARTER_BUS_TYPE", "AT_SPI_BUS_ADDRESS"):
                environment.pop(name, None)
            # The accessibility bus puts its socket here; never a real user's runtime folder.
            environment["XDG_RUNTIME_DIR"] = desktop.path("runtime")
        try:
            if not arguments.no_x_server:
                desktop.start_x_server(arguments.dpi, arguments.screen, log=False)
            if arguments.session_bus:
                desktop.start_session_bus()
            if arguments.screen_reader:
                desktop.start_accessibility_bus(screen_reader=True)
                desktop.start_screen_reader_stand_in()
        except StartError as error:
            print(error, file=sys.stderr)
            return 1
        command = desktop.start("command", arguments.command, log=False)
        status = command.wait()
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
