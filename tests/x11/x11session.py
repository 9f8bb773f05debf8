"""Talks to an X server as a user's desktop would: finds a program's window, reads what the
window manager would read, types keys, asks the window to close, and takes pictures."""

import os
import struct
import subprocess
import time
import zlib

from Xlib import X, Xatom, display, protocol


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


class Session:
    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root

    def atom(self, name):
        return self.display.intern_atom(name)

    def title(self, window):
        try:
            net = window.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
            if net is not None:
                return net.value.decode("utf-8", "replace")
            return window.get_wm_name()
        except Exception:  # the window may vanish while we look at it
            return None

    def find_window(self, title, timeout):
        """The first mapped top-level window with `title`, or None after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window in self.root.query_tree().children:
                try:
                    mapped = window.get_attributes().map_state == X.IsViewable
                except Exception:
                    continue
                if mapped and self.title(window) == title:
                    return window
            time.sleep(0.05)
        return None

    def property(self, window, name, kind=X.AnyPropertyType):
        prop = window.get_full_property(self.atom(name), kind)
        return None if prop is None else prop.value

    def close(self, window):
        """Asks the window to close, as a window manager's close button does."""
        event = protocol.event.ClientMessage(
            window=window,
            client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
        )
        window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()

    def focus(self, window):
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.display.sync()

    def keys(self, *names):
        """Types keys with XTest (through xdotool), into the window that has the focus."""
        subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)

    def count_pixels(self, window, rgb):
        """How many pixels of the window show exactly the colour `rgb`."""
        geometry = window.get_geometry()
        data = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap,
                                0xFFFFFFFF).data
        blue_green_red = bytes((rgb[2], rgb[1], rgb[0]))
        return sum(1 for i in range(0, len(data), 4) if data[i:i + 3] == blue_green_red)

    def screenshot(self, window, path):
        geometry = window.get_geometry()
        image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
        write_png(path, geometry.width, geometry.height, image.data)


def write_png(path, width, height, bgrx):
    """Writes 32-bit BGRX pixels (the X server's ZPixmap at depth 24) as an RGB PNG."""
    rows = bytearray()
    stride = width * 4
    for y in range(height):
        rows.append(0)
        line = bgrx[y * stride:(y + 1) * stride]
        for x in range(0, stride, 4):
            rows += bytes((line[x + 2], line[x + 1], line[x]))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
        out.write(chunk(b"IEND", b""))
