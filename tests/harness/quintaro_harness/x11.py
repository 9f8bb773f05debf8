"""Talks to an X server as a user's desktop would: finds a program's window, reads what the
window manager would read, types keys, asks the window to close, and takes pictures.

    Session()                     a connection to the X server of DISPLAY
    session.find_window(title)    the mapped top-level window with that title, once it is there
    session.close(window)         WM_DELETE_WINDOW, as a window manager's close button sends
    session.picture(window)       the window's pixels as a Pillow picture"""

import subprocess

from Xlib import X, display, protocol

from quintaro_harness import pictures, poll


def close_window(connection, window):
    """Asks `window` to close, as a window manager's close button does."""
    event = protocol.event.ClientMessage(
        window=window,
        client_type=connection.intern_atom("WM_PROTOCOLS"),
        data=(32, [connection.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
    )
    window.send_event(event, event_mask=X.NoEventMask)
    connection.flush()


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
        def probe():
            for window in self.root.query_tree().children:
                try:
                    mapped = window.get_attributes().map_state == X.IsViewable
                except Exception:
                    continue
                if mapped and self.title(window) == title:
                    return window
            return None
        return poll.until(probe, timeout)

    def property(self, window, name, kind=X.AnyPropertyType):
        prop = window.get_full_property(self.atom(name), kind)
        return None if prop is None else prop.value

    def property_once_set(self, window, name, timeout=10):
        """A property that a program sets just after its window maps (such as its icon), once it
        is there; None after `timeout` seconds."""
        return poll.until(lambda: self.property(window, name), timeout)

    def close(self, window):
        """Asks the window to close, as a window manager's close button does."""
        close_window(self.display, window)

    def focus(self, window):
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.display.sync()

    def keys(self, *names):
        """Types keys with XTest (through xdotool), into the window that has the focus."""
        subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)

    def pixels(self, window, width=None, height=None):
        """The raw pixels (BGRX) of the window's top-left `width` x `height` (all of it)."""
        if width is None or height is None:
            geometry = window.get_geometry()
            width, height = geometry.width, geometry.height
        return window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data

    def picture(self, window):
        """The window as a Pillow picture (RGB)."""
        geometry = window.get_geometry()
        return pictures.from_x_image(geometry.width, geometry.height,
                                     self.pixels(window, geometry.width, geometry.height))

    def count_pixels(self, window, rgb):
        """How many pixels of the window show exactly the colour `rgb`."""
        return pictures.count_colour(self.picture(window), rgb)

    def screenshot(self, window, path):
        pictures.save(self.picture(window), path)
