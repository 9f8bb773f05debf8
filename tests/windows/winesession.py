"""A fresh Wine prefix of its own for a test: made at start, its processes ended and its
folder removed at the end. Programs run with the 64-bit loader, on the X server of DISPLAY."""

import os
import shutil
import subprocess
import tempfile

WINE64 = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"


class WinePrefix:
    def __init__(self, log_pixels=96):
        self.home = tempfile.mkdtemp(prefix="quintaro-wine-")
        self.path = os.path.join(self.home, "prefix")
        self.environment = dict(
            os.environ,
            HOME=self.home,
            XDG_CONFIG_HOME=os.path.join(self.home, "config"),
            XDG_DATA_HOME=os.path.join(self.home, "data"),
            XDG_CACHE_HOME=os.path.join(self.home, "cache"),
            WINEPREFIX=self.path,
            WINEARCH="win64",
            WINEDEBUG="-all",
            # No offer to download Mono or Gecko, and no menu entries on the Linux desktop.
            WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d",
        )
        self.run("wineboot", "-i")
        self.wait()
        self.set_log_pixels(log_pixels)

    def drive_c(self, *parts):
        return os.path.join(self.path, "drive_c", *parts)

    def put_program(self, exe):
        """Copies the program `exe` into C:\\Quintaro of the prefix, as a user would unpack it,
        and gives its path as Windows sees it."""
        folder = self.drive_c("Quintaro")
        os.makedirs(folder, exist_ok=True)
        shutil.copy(exe, folder)
        return "C:\\Quintaro\\" + os.path.basename(exe)

    def command(self, *arguments):
        return [WINE64, *arguments]

    def run(self, *arguments, timeout=600):
        return subprocess.run(self.command(*arguments), env=self.environment,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, errors="replace", timeout=timeout)

    def start(self, *arguments):
        return subprocess.Popen(self.command(*arguments), env=self.environment,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait(self, timeout=600):
        """Waits until every process of the prefix has ended."""
        subprocess.run([WINESERVER, "-w"], env=self.environment, timeout=timeout, check=False)

    def set_log_pixels(self, log_pixels):
        """The resolution that Windows announces to programs (96 is 100 %); it takes effect for
        programs started after the prefix's processes have ended."""
        self.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                 "REG_DWORD", "/d", str(log_pixels), "/f")
        self.wait()

    def registry_value(self, key, name):
        """A value of the 64-bit registry as text, or None where there is none."""
        result = self.run("reg", "query", key, "/v", name, "/reg:64")
        for line in result.stdout.splitlines():
            fields = line.split(None, 2)
            if len(fields) >= 2 and fields[0] == name and fields[1].startswith("REG_"):
                return fields[2].strip() if len(fields) == 3 else ""
        return None

    def registry_key_exists(self, key):
        return self.run("reg", "query", key, "/reg:64").returncode == 0

    def close(self):
        subprocess.run([WINESERVER, "-k"], env=self.environment, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait(timeout=60)
        shutil.rmtree(self.home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
