"""Weston's own account of what it told its clients and what they asked of it: the log of its
"proto" scope (weston --logger-scopes=proto), one line a message, written as Weston handles
it. A test waits on these lines for Weston's state (the shell's background shown, where the
pointer is, which surface has the keyboard, a menu mapped or gone) instead of on pictures.

A line reads, in Weston 10 and in Weston 14 (which adds the client's process id):
    [time][proto] client 0x5562 (PID 42) rq wl_surface@18.commit()
    [time][proto] client 0x5562 ev wl_pointer@20.enter(3, wl_surface@18, 998.000000, 718.000000)
"rq" is a request Weston received, "ev" an event it sent."""

import re
from collections import namedtuple

Message = namedtuple("Message", "index client request interface object name arguments")

LINE = re.compile(r"\]\[proto\] client (\S+)(?: \(PID \d+\))? (rq|ev) (\w+)[@#](\d+)\.(\w+)"
                  r"\((.*)\)\s*$")
OBJECT = re.compile(r"(?:new id )?(\w+)[@#](\d+)$")


def split_arguments(text):
    """The arguments of a message, as written; a string may hold a comma."""
    return [part.strip() for part in re.findall(r'"[^"]*"|[^,]+', text)]


def object_id(argument):
    """The number of the object an argument names ("wl_surface@18", "new id xdg_popup@25")."""
    found = OBJECT.search(argument)
    return None if found is None else int(found.group(2))


class ProtocolLog:
    """The messages of the log file at `path`, read as far as Weston has written it."""

    def __init__(self, path):
        self.path = path
        self.messages = []
        self.read_to = 0

    def read(self):
        with open(self.path, "rb") as log:
            log.seek(self.read_to)
            text = log.read()
        complete = text.rfind(b"\n") + 1  # a line still being written is read next time
        self.read_to += complete
        for line in text[:complete].decode(errors="replace").splitlines():
            found = LINE.search(line)
            if found:
                client, kind, interface, number, name, arguments = found.groups()
                self.messages.append(Message(len(self.messages), client, kind == "rq",
                                             interface, int(number), name,
                                             split_arguments(arguments)))
        return self.messages

    def mark(self):
        """Where the log stands now: later waits look only at what comes after it."""
        return len(self.read())

    def find(self, since=0, client=None, request=None, interface=None, name=None, object=None):
        """The messages after `since` that match every criterion given."""
        return [m for m in self.read()[since:]
                if (client is None or m.client == client) and
                (request is None or m.request == request) and
                (interface is None or m.interface == interface) and
                (name is None or m.name == name) and
                (object is None or m.object == object)]

    # ---- the desktop shell ----------------------------------------------------------------

    def shell(self):
        """The shell's client and its background surface, once it has given one."""
        for m in self.find(request=True, interface="weston_desktop_shell",
                           name="set_background"):
            return m.client, object_id(m.arguments[1])
        return None

    def background_shown(self):
        """True once Weston shows the shell's background on its output: it tells the shell
        that the surface has entered the output, as it lays out the screen it draws."""
        shell = self.shell()
        if shell is None:
            return False
        client, background = shell
        return bool(self.find(client=client, request=False, interface="wl_surface",
                              name="enter", object=background))

    def pointer_on_background(self, since, at):
        """True when, after `since`, Weston told the shell that the pointer is over its
        background at `at` (x, y in the desktop's logical pixels, to within a pixel)."""
        shell = self.shell()
        if shell is None:
            return False
        client, background = shell
        for m in self.find(since, client=client, request=False, interface="wl_pointer"):
            if m.name == "enter" and object_id(m.arguments[1]) == background:
                position = m.arguments[2:4]
            elif m.name == "motion":
                position = m.arguments[1:3]
            else:
                continue
            if all(abs(float(v) - w) <= 1 for v, w in zip(position, at)):
                return True
        return False

    # ---- a program's windows --------------------------------------------------------------

    def client_titled(self, title, since=0):
        """The client that, after `since`, titled a window `title`."""
        for m in self.find(since, request=True, interface="xdg_toplevel", name="set_title"):
            if m.arguments[0] == f'"{title}"':
                return m.client
        return None

    def surfaces(self, client, since=0):
        """The client's xdg surfaces made after `since`, oldest first: a dict for each with its
        role ("toplevel" or "popup"), the numbers of its wl_surface and its role object, and
        what Weston did with it: "entered" (shown on an output), "keyboard" (the keyboard
        last entered it, not left), "done" (a popup Weston dismissed), "destroyed" (a role
        object the client destroyed)."""
        made = []
        by_xdg_surface = {}
        by_role = {}
        by_surface = {}
        for m in self.find(since, client=client):
            if m.request and m.interface == "xdg_wm_base" and m.name == "get_xdg_surface":
                surface = {"surface": object_id(m.arguments[1]), "role": None, "entered": False,
                           "keyboard": False, "done": False, "destroyed": False}
                made.append(surface)
                by_xdg_surface[object_id(m.arguments[0])] = surface
                by_surface[surface["surface"]] = surface
            elif m.request and m.interface == "xdg_surface" and \
                    m.name in ("get_toplevel", "get_popup") and m.object in by_xdg_surface:
                surface = by_xdg_surface[m.object]
                surface["role"] = m.name[len("get_"):]
                surface["object"] = object_id(m.arguments[0])
                by_role[(surface["role"], surface["object"])] = surface
            elif m.request and m.interface in ("xdg_toplevel", "xdg_popup") and \
                    m.name == "destroy":
                surface = by_role.pop((m.interface[len("xdg_"):], m.object), None)
                if surface is not None:
                    surface["destroyed"] = True
            elif not m.request and m.interface == "xdg_popup" and m.name == "popup_done":
                surface = by_role.get(("popup", m.object))
                if surface is not None:
                    surface["done"] = True
            elif not m.request and m.interface == "wl_surface" and m.name == "enter":
                if m.object in by_surface:
                    by_surface[m.object]["entered"] = True
            elif not m.request and m.interface == "wl_keyboard" and m.name in ("enter", "leave"):
                for surface in made:
                    surface["keyboard"] = False
                if m.name == "enter" and object_id(m.arguments[1]) in by_surface:
                    by_surface[object_id(m.arguments[1])]["keyboard"] = True
            elif m.request and m.interface == "wl_surface" and m.name == "destroy":
                by_surface.pop(m.object, None)
        return made

    def window(self, client, since=0):
        """The client's newest toplevel made after `since`, or None."""
        toplevels = [s for s in self.surfaces(client, since) if s["role"] == "toplevel"]
        return toplevels[-1] if toplevels else None

    def popup(self, client, since):
        """The client's newest popup made after `since`, or None."""
        popups = [s for s in self.surfaces(client, since) if s["role"] == "popup"]
        return popups[-1] if popups else None

    def asked(self, client, since, interface, name):
        """True once Weston has received the request `interface`.`name` from the client after
        `since`."""
        return bool(self.find(since, client=client, request=True, interface=interface,
                              name=name))

    def sent(self, client, since, interface, name):
        """The events `interface`.`name` Weston sent the client after `since`."""
        return self.find(since, client=client, request=False, interface=interface, name=name)
