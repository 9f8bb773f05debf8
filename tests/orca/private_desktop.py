"""A desktop of its own for a screen reader test: the harness's private desktop (a private X
server, a private D-Bus session with the accessibility bus and its registry) with
speech-dispatcher, whose only voice writes every message to a file, and Orca with settings of
its own, all in German. Every process is started and stopped by the harness's desktop by its
process id; nothing of the machine's own session is used."""

import base64
import os
import subprocess
import unicodedata

from quintaro_harness.desktop import STARTUP_TIMEOUT, PrivateDesktop, StartError, children

LOCALE = "de_DE.UTF-8"
# A piece of speech that is no text, as spoken() gives it.
UNREADABLE = "(unlesbar)"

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

# One line per piece of speech, in base64: what the voice gets goes into the file byte for
# byte, a line break or a quote in it included (speech-dispatcher 0.12's generic module hands
# the echo of a single typed character over as bytes from beyond it). The module would cut a
# message at punctuation and strip some signs; a character no message holds stops both.
CAPTURE_MODULE_CONFIG = """GenericExecuteSynth "{{ printf '%s' \\'$DATA\\' | base64 -w 0; echo; }} >> {spoken}"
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

__all__ = ["OrcaDesktop", "StartError", "UNREADABLE"]


class OrcaDesktop(PrivateDesktop):
    """Use as a context manager; `environment` is what programs on this desktop get. Its
    folder is kept (remove() removes it), so that its logs can be read after a failure."""

    def __init__(self):
        environment = {key: value for key, value in os.environ.items()
                       if key in ("PATH", "TMPDIR", "TERM")}
        super().__init__(environment, prefix="quintaro-orca-")
        self.spoken_path = os.path.join(self.folder, "spoken.txt")
        self.orca_log_path = os.path.join(self.folder, "orca-debug.log")
        self.environment.update(
            HOME=self.path("home"),
            XDG_CONFIG_HOME=self.path("home", "config"),
            XDG_DATA_HOME=self.path("home", "data"),
            XDG_CACHE_HOME=self.path("home", "cache"),
            XDG_RUNTIME_DIR=self.path("runtime"),
            LANG=LOCALE,
            LANGUAGE="de_DE:de",
            GSETTINGS_BACKEND="memory",  # Orca's desktop settings stay in memory
            PYTHONUNBUFFERED="1",
        )

    def _provide_locale(self):
        """German, generated into a private folder where the machine lacks it."""
        listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout
        if any(name.lower().replace("-", "") == "de_de.utf8" for name in listed.split()):
            return
        locales = self.path("locale")
        subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                        os.path.join(locales, LOCALE)], check=True)
        self.environment["LOCPATH"] = locales

    def _start_speech(self):
        config = self.path("speech-dispatcher")
        logs = self.path("logs", "speech-dispatcher")
        with open(os.path.join(config, "speechd.conf"), "w") as out:
            out.write(SPEECHD_CONFIG.format(logs=logs))
        with open(os.path.join(self.path("speech-dispatcher", "modules"), "capture.conf"),
                  "w") as out:
            out.write(CAPTURE_MODULE_CONFIG.format(spoken=self.spoken_path))
        open(self.spoken_path, "w").close()
        socket = os.path.join(self.path("runtime", "speech-dispatcher"), "speechd.sock")
        self.environment["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        server = self.start("speech-dispatcher",
                            ["speech-dispatcher", "--run-single", "--timeout", "0",
                             "--config-dir", config, "--communication-method", "unix_socket",
                             "--socket-path", socket, "--log-dir", logs])
        self.wait_until(lambda: self.alive("speech-dispatcher") and os.path.exists(socket)
                        and children(server.pid), "speech-dispatcher")

    def _start_orca(self):
        self.start("orca", ["/usr/bin/python3", "-c", ORCA_LAUNCHER,
                            "--user-prefs", self.path("orca"),
                            "--debug-file", self.orca_log_path])

    def spoken(self):
        """What the voice got so far, one line per piece of speech; a piece that is no text
        (not UTF-8, or with control characters) as a line of its own, marked unreadable."""
        with open(self.spoken_path, "rb") as spoken:
            written = spoken.read()
        pieces = []
        for line in written.split(b"\n")[:-1]:  # the last is still being written, or empty
            try:
                piece = base64.b64decode(line, validate=True).decode("utf-8")
            except ValueError:
                piece = None
            if piece is None or any(unicodedata.category(c) == "Cc" for c in piece):
                piece = UNREADABLE
            pieces.append(piece + "\n")
        return "".join(pieces)

    def start_all(self):
        self._provide_locale()
        self.start_x_server(dpi=96, announce=False)
        self.start_session_bus(activation=False)
        self.start_accessibility_bus()
        self._start_speech()
        self._start_orca()
        # Orca greets once it listens ("Bildschirmleser an").
        self.wait_until(lambda: self.alive("orca") and self.spoken().strip(),
                        "Orca's first words", STARTUP_TIMEOUT)

    def start_program(self, command, environment=None):
        return self.start(os.path.basename(command[0]), command,
                          env=dict(self.environment, **(environment or {})))

    def __enter__(self):
        try:
            self.start_all()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *failure):
        self.stop()
