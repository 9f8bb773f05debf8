"""A desktop of its own for a screen reader test: a private X server, a private D-Bus session
with the accessibility bus and its registry, speech-dispatcher whose only voice writes every
message to a file, and Orca with settings of its own, all in German. Every process is started
here and stopped here by its process id; nothing of the machine's own session is used."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

LOCALE = "de_DE.UTF-8"
STARTUP_TIMEOUT = 60.0  # seconds; a loaded 2-core machine starts Orca slowly

# A session bus with no services to activate: whatever runs on it is started here.
SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC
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

# speech-dispatcher: one output module, the generic one, which runs a command for every
# message instead of a synthesiser. Punctuation is turned into words by speech-dispatcher
# itself (its symbol tables), before the module sees the text, exactly as for a real voice.
SPEECHD_CONFIG = """LogLevel 3
LogDir "{logs}"
DefaultModule capture
DefaultLanguage "de"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "capture" "sd_generic" "capture.conf"
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
"""

# One line per piece of speech. The module would cut a message at punctuation and strip
# some signs; a character no message holds stops both, so the file has what the voice gets.
CAPTURE_MODULE_CONFIG = """GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> {spoken}"
GenericMaxChunkLength 100000
GenericDelimiters "`"
GenericStripPunctChars "`"
AddVoice "de" "MALE1" "de"
GenericLanguage "de" "de" "utf-8"
"""


# Orca refuses to start while any process of the same user is named "orca", whatever its
# desktop, and its "--replace" would end the others. This Orca is alone on its own desktop:
# it is started without that check, and leaves every other Orca alone.
ORCA_LAUNCHER = """import runpy, sys
orca = runpy.run_path("/usr/bin/orca", run_name="orca_on_a_private_desktop")
orca["main"].__globals__["otherOrcas"] = lambda: []
sys.exit(orca["main"]())
"""


class StartError(Exception):
    pass


def _command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return cmdline.read()
    except OSError:
        return None


def _children(pid):
    """`pid`'s children as the kernel lists them: (process id, command line) each."""
    found = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as listing:
                found += [(int(child), _command_line(child)) for child in listing.read().split()]
    except OSError:
        pass
    return found


def _wait_until(probe, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise StartError(f"{what}: not within {timeout:.0f} s")
        time.sleep(0.1)


class PrivateDesktop:
    """Use as a context manager; `environment` is what programs on this desktop get."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="quintaro-orca-")
        self.spoken_path = os.path.join(self.folder, "spoken.txt")
        self.orca_log_path = os.path.join(self.folder, "orca-debug.log")
        self._processes = []  # (name, Popen), in the order they were started
        # (process id, command line): children that the programs started themselves
        self._adopted = []
        self.environment = self._base_environment()

    # ---- the environment --------------------------------------------------------------

    def _folder(self, *parts):
        path = os.path.join(self.folder, *parts)
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def _base_environment(self):
        environment = {
            key: value for key, value in os.environ.items()
            if key in ("PATH", "TMPDIR", "TERM")
        }
        home = self._folder("home")
        environment.update(
            HOME=home,
            XDG_CONFIG_HOME=self._folder("home", "config"),
            XDG_DATA_HOME=self._folder("home", "data"),
            XDG_CACHE_HOME=self._folder("home", "cache"),
            XDG_RUNTIME_DIR=self._folder("runtime"),
            LANG=LOCALE,
            LANGUAGE="de_DE:de",
            GSETTINGS_BACKEND="memory",  # Orca's desktop settings stay in memory
            PYTHONUNBUFFERED="1",
        )
        return environment

    def _provide_locale(self):
        """German, generated into a private folder where the machine lacks it."""
        listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout
        if any(name.lower().replace("-", "") == "de_de.utf8" for name in listed.split()):
            return
        locales = self._folder("locale")
        subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                        os.path.join(locales, LOCALE)], check=True)
        self.environment["LOCPATH"] = locales

    # ---- processes ----------------------------------------------------------------------

    def _start(self, name, command, **options):
        options.setdefault("env", self.environment)
        options.setdefault("stdout", open(os.path.join(self._folder("logs"), name + ".out"),
                                          "w"))
        options.setdefault("stderr", subprocess.STDOUT)
        process = subprocess.Popen(command, **options)
        self._processes.append((name, process))
        return process

    def _alive(self, name):
        for known, process in self._processes:
            if known == name and process.poll() is not None:
                raise StartError(f"{name} ended with status {process.returncode}; see "
                                 f"{self.folder}/logs/{name}.out")
        return True

    def _start_x_server(self):
        read, write = os.pipe()
        self._start("Xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset", "-dpi", "96"], pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise StartError("Xvfb did not tell its display")
        self.environment["DISPLAY"] = ":" + number

    def _start_session_bus(self):
        config = os.path.join(self.folder, "session-bus.conf")
        with open(config, "w") as out:
            out.write(SESSION_BUS_CONFIG.format(folder=self._folder("bus")))
        process = self._start("dbus-daemon", ["dbus-daemon", f"--config-file={config}",
                                              "--nofork", "--print-address"],
                              stdout=subprocess.PIPE)
        address = process.stdout.readline().decode().strip()
        if not address:
            raise StartError("dbus-daemon did not tell its address")
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = address

    def _session_bus(self):
        return Gio.DBusConnection.new_for_address_sync(
            self.environment["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def _has_owner(self, connection, name):
        reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "NameHasOwner",
                                     GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                                     Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]

    def _start_accessibility_bus(self):
        """The accessibility bus launcher (it runs the bus itself) and the registry."""
        launcher = self._start("at-spi-bus-launcher",
                               ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        session = self._session_bus()

        def address():
            self._alive("at-spi-bus-launcher")
            if not self._has_owner(session, "org.a11y.Bus"):
                return None
            reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                      "GetAddress", None, GLib.VariantType("(s)"),
                                      Gio.DBusCallFlags.NONE, 10000, None)
            return reply.unpack()[0]
        bus = _wait_until(address, STARTUP_TIMEOUT, "the accessibility bus")
        self._adopted += _children(launcher.pid)  # the accessibility bus
        registry_environment = dict(self.environment, AT_SPI_BUS_ADDRESS=bus)
        self._start("at-spi2-registryd", ["/usr/libexec/at-spi2-registryd"],
                    env=registry_environment)
        accessibility = Gio.DBusConnection.new_for_address_sync(
            bus, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        _wait_until(lambda: self._alive("at-spi2-registryd")
                    and self._has_owner(accessibility, "org.a11y.atspi.Registry"),
                    STARTUP_TIMEOUT, "the accessibility registry")
        accessibility.close_sync(None)
        session.close_sync(None)

    def _start_speech(self):
        config = self._folder("speech-dispatcher")
        logs = self._folder("logs", "speech-dispatcher")
        with open(os.path.join(config, "speechd.conf"), "w") as out:
            out.write(SPEECHD_CONFIG.format(logs=logs))
        with open(os.path.join(self._folder("speech-dispatcher", "modules"), "capture.conf"),
                  "w") as out:
            out.write(CAPTURE_MODULE_CONFIG.format(spoken=self.spoken_path))
        open(self.spoken_path, "w").close()
        socket = os.path.join(self._folder("runtime", "speech-dispatcher"), "speechd.sock")
        self.environment["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        server = self._start("speech-dispatcher",
                             ["speech-dispatcher", "--run-single", "--timeout", "0",
                              "--config-dir", config, "--communication-method", "unix_socket",
                              "--socket-path", socket, "--log-dir", logs])
        _wait_until(lambda: self._alive("speech-dispatcher") and os.path.exists(socket)
                    and _children(server.pid), STARTUP_TIMEOUT, "speech-dispatcher")

    def _start_orca(self):
        self._start("orca", ["/usr/bin/python3", "-c", ORCA_LAUNCHER,
                             "--user-prefs", self._folder("orca"),
                             "--debug-file", self.orca_log_path])

    def spoken(self):
        with open(self.spoken_path, encoding="utf-8", errors="replace") as spoken:
            return spoken.read()

    def start(self):
        self._provide_locale()
        self._start_x_server()
        self._start_session_bus()
        self._start_accessibility_bus()
        self._start_speech()
        self._start_orca()
        # Orca greets once it listens ("Bildschirmleser an").
        _wait_until(lambda: self._alive("orca") and self.spoken().strip(), STARTUP_TIMEOUT,
                    "Orca's first words")

    def start_program(self, command, environment=None):
        return self._start(os.path.basename(command[0]), command,
                           env=dict(self.environment, **(environment or {})))

    def stop(self):
        """Stops everything started here, the last started first, by process id."""
        for name, process in reversed(self._processes):
            if process.poll() is None:
                # speech-dispatcher and the launcher stop what they started; note it first.
                children = _children(process.pid)
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
                self._adopted += children
        # A child its parent did not stop; the command line tells it is still that process.
        for pid, command_line in self._adopted:
            if command_line is not None and _command_line(pid) == command_line:
                try:
                    os.kill(pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *failure):
        self.stop()

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)
