#!/usr/bin/python3
"""What a screen reader on Windows learns from Quintaro.exe through UI Automation, under Wine,
in a fresh prefix on the X server of DISPLAY, the program driven with the keyboard alone.

A client (uia/client.exe, on Wine's own UIAutomationCore.dll) finds the window and asks it for
its automation provider, as a screen reader does, and reads the window's name through it.
Wine 8.0's library has no UiaRaiseNotificationEvent and tells programs that no client
listens, so what the program raises there reaches nobody. Where the test says so, the
prefix gets a stand-in for the library (uia/standin.cpp) that records every event the program
raises into C:\\uia-calls.txt and hands every other call on to Wine's own library.

MODE is one of
  probe          no Quintaro: a window of a few lines (uia/probe.exe) raises a focus event,
                 a Value change and a notification through the real functions, once with
                 Wine's own library (which has no notifications and says nobody listens) and
                 once with the stand-in (which records all three), and the client reads the
                 probe's provider through both.
  notifications  the stand-in as Windows 10 from version 1709 on: after a page change, a
                 right and a wrong answer, a level change, a reset and "JA" the program
                 raises one notification each, "important, most recent", with the message a
                 sighted child's change of the window says in words.
  before-1709    the stand-in without UiaRaiseNotificationEvent, as older Windows: the
                 program raises no Value change carrying a message in its place (as Qt would
                 with the announcer's event), and works as before.
  wine-library   Wine's own library: the client gets the provider, and the program works as
                 before.

Usage: wine_uia_test.py MODE QUINTARO_EXE TOOLS_FOLDER
(TOOLS_FOLDER holds client.exe, probe.exe, standin/uiautomationcore.dll and
before-1709/uiautomationcore.dll, built with MinGW-w64 by tests/windows/CMakeLists.txt)"""

import os
import re
import shutil
import subprocess
import sys
import threading
import time

from quintaro_harness.checks import Stop, check, require, summary
from quintaro_harness.window import GREEN, PAGES, RED, answer, is_prime, tally, task_numbers, \
    task_sentence
from quintaro_harness.x11 import Session
from wine_program_test import Window, wait_for
from winesession import WinePrefix

WINE_LIBRARY = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/uiautomationcore.dll"
# Wine's library marshals its nodes with a type library that it carries itself and registers
# under its own file name; with the stand-in in that place it is read from Wine's copy.
WINE_TYPE_LIBRARY = r"HKCR\TypeLib\{8A9CA8EB-856B-43D9-ABD7-4A590054064F}\1.0\0\win64"

# UI Automation's numbers, as Windows' SDK defines them.
FOCUS_CHANGED = 20005
VALUE_PROPERTY = 30045
WINDOW = 50032
KIND_OTHER = 4
IMPORTANT_MOST_RECENT = 1

TIMEOUT = 20  # seconds for the program to react to a key on a loaded machine
QUIET = 1.5  # seconds without a further call after which the program is done with a key


# ---- the prefix, the stand-in and the client ------------------------------------------------

class Automation:
    """A prefix with Wine's own UI Automation library or the stand-in, and the calls that the
    stand-in recorded."""

    def __init__(self, wine, standin):
        self.wine = wine
        self.log = wine.drive_c("uia-calls.txt")
        self.program_environment = dict(wine.environment)
        # The client always uses Wine's own library; a program the stand-in, where there is
        # one (loaded as "native" from system32, as Windows loads its own).
        self.client_environment = dict(wine.environment)
        self.client_environment["WINEDLLOVERRIDES"] += ";uiautomationcore=b"
        if standin:
            system = wine.drive_c("windows", "system32")
            shutil.copy(WINE_LIBRARY, os.path.join(system, "uiawine.dll"))
            shutil.copy(standin, os.path.join(system, "uiautomationcore.dll"))
            wine.run("reg", "add", WINE_TYPE_LIBRARY, "/ve", "/d",
                     r"C:\windows\system32\uiawine.dll", "/f", "/reg:64")
            self.program_environment["WINEDLLOVERRIDES"] += ";uiautomationcore=n"

    def start(self, *arguments, stdout=subprocess.DEVNULL):
        return subprocess.Popen(self.wine.command(*arguments), env=self.program_environment,
                                stdout=stdout, stderr=subprocess.DEVNULL, text=True)

    def calls(self):
        """Every call the stand-in recorded so far, as lists of fields."""
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8") as file:
            return [line.rstrip("\n").split("\t") for line in file if line.endswith("\n")]

    def notifications(self, calls=None):
        return [call for call in (calls if calls is not None else self.calls())
                if call[0] == "notification"]

    def after(self, count, stop_when=lambda new: bool(new)):
        """The calls recorded after the first `count`, once `stop_when` holds for them and
        nothing more came for a while (or the time is up)."""
        deadline = time.monotonic() + TIMEOUT
        seen = len(self.calls())
        changed = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.1)
            calls = self.calls()
            if len(calls) != seen:
                seen, changed = len(calls), time.monotonic()
            elif stop_when(calls[count:]) and time.monotonic() - changed > QUIET:
                break
        return self.calls()[count:]


class Client:
    """uia/client.exe: asks the window titled `title` for its provider and answers requests."""

    def __init__(self, automation, tools, title):
        shutil.copy(os.path.join(tools, "client.exe"), automation.wine.drive_c("client.exe"))
        self.process = subprocess.Popen(automation.wine.command(r"C:\client.exe", title),
                                        env=automation.client_environment,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, encoding="utf-8")
        self.first = self.line()

    def line(self):
        """The client's next line of output, or None after TIMEOUT seconds."""
        result = []
        reader = threading.Thread(target=lambda: result.append(self.process.stdout.readline()),
                                  daemon=True)
        reader.start()
        reader.join(TIMEOUT * 3)
        return result[0].rstrip("\n") if result else None

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return self.line()

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            self.process.wait(timeout=30)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


# ---- the probe ------------------------------------------------------------------------------

def probe_run(wine, tools, standin):
    automation = Automation(wine, standin)
    shutil.copy(os.path.join(tools, "probe.exe"), wine.drive_c("probe.exe"))
    probe = automation.start(r"C:\probe.exe", "15", stdout=subprocess.PIPE)
    client = Client(automation, tools, "UIA-Probe")
    try:
        connected = client.first == "connected"
        window = client.ask("window") if connected else None
        output = probe.communicate(timeout=120)[0].splitlines()
    finally:
        client.close()
    return automation, connected, window, output


def probe(tools):
    name = "the probe with Wine's own library"
    with WinePrefix() as wine:
        _, connected, window, output = probe_run(wine, tools, None)
        check(connected, f"{name}: the client gets the probe's provider")
        check(window == "window\t50025\tProbe",
              f"{name}: the client reads the provider's control type and name ({window!r})")
        check("UiaRaiseNotificationEvent absent" in output,
              f"{name}: Wine 8.0 has no UiaRaiseNotificationEvent ({output})")
        check("listening 0" in output, f"{name}: Wine 8.0 says no client listens")
    name = "the probe with the stand-in"
    with WinePrefix() as wine:
        automation, connected, window, output = probe_run(wine, tools,
                                                          os.path.join(tools, "standin",
                                                                       "uiautomationcore.dll"))
        check(connected, f"{name}: the client gets the probe's provider through it")
        check(window == "window\t50025\tProbe",
              f"{name}: the client reads the provider's control type and name ({window!r})")
        check("notification 00000000" in output,
              f"{name}: the probe's notification returns S_OK ({output})")
        calls = automation.calls()
        check(["event", str(FOCUS_CHANGED), "50025:Probe"] in calls,
              f"{name}: the focus event is recorded with its source ({calls})")
        check(["property", str(VALUE_PROPERTY), "50025:Probe", "Probe wert"] in calls,
              f"{name}: the Value change is recorded with the new text")
        check(["notification", str(KIND_OTHER), str(IMPORTANT_MOST_RECENT), "50025:Probe",
               "Probe spricht ä", ""] in calls,
              f"{name}: the notification is recorded with kind, processing and text")


# ---- Quintaro -------------------------------------------------------------------------------

def spoken_task(title, sentence):
    """The numbers of the task that `sentence` ends with ("... 4 plus 2 ist gleich"), read as
    page `title` reads its task, or None."""
    for start in range(len(sentence)):
        if start == 0 or sentence[start - 1] == " ":
            numbers = task_numbers(title, sentence[start:])
            if numbers is not None:
                return numbers
    return None


class Quintaro:
    def __init__(self, wine, automation, exe):
        self.automation = automation
        self.process = automation.start(wine.put_program(exe))
        self.session = Session()
        found = self.session.find_window("Quintaro", timeout=120)
        require(found is not None, "a window titled 'Quintaro' is mapped")
        self.found = found
        self.window = Window(self.session, found)

    def focus(self):
        time.sleep(1)  # the first paint
        self.session.focus(self.found)

    def close(self):
        self.session.close(self.found)
        try:
            status = self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, f"exit status {status} after closing")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def connect(automation, tools):
    client = Client(automation, tools, "Quintaro")
    require(client.first == "connected",
            f"the client gets the window's provider ({client.first!r})")
    window = client.ask("window")
    check(window == f"window\t{WINDOW}\tQuintaro",
          f"the client reads the window's control type and name through it ({window!r})")
    return client


class Listener:
    """Acts and hears what the program raised as a notification, as the stand-in recorded it."""

    def __init__(self, quintaro, automation):
        self.quintaro = quintaro
        self.automation = automation

    def act(self, action, *keys, verdict=None):
        """Presses `keys`; the one message the program raised for it, or None. With `verdict`
        (GREEN or RED), also checks that the verdict in that colour shows on the screen."""
        count = len(self.automation.calls())
        before = self.quintaro.window.colour(verdict) if verdict else 0
        self.quintaro.session.keys(*keys)
        if verdict:
            # The verdict shows for about a second, a few hundred pixels of its colour.
            shown = wait_for(lambda: self.quintaro.window.colour(verdict) > before + 200, 5)
            colour = "green" if verdict == GREEN else "red"
            check(shown, f"{action}: the verdict shows in {colour}")
        new = self.automation.after(count, lambda calls: self.automation.notifications(calls))
        notifications = self.automation.notifications(new)
        if not check(len(notifications) == 1,
                     f"{action}: one notification ({len(notifications)}: "
                     f"{[call[4] for call in notifications]})"):
            return None
        _, kind, processing, source, text, _ = notifications[0]
        check((int(kind), int(processing)) == (KIND_OTHER, IMPORTANT_MOST_RECENT),
              f"{action}: raised as 'other', 'important, most recent' ({kind}, {processing})")
        # The announcement's own name is the message, for a reader that asks the source.
        check(source.split(":", 1)[1] == text,
              f"{action}: its source is named with the message ({source!r})")
        for call in new:
            if call[0] == "property":
                check(text not in call, f"{action}: not said a second time as a property")
        return text

    def focus_to(self, name, limit=8):
        """Tab until the program raises a focus change to a control named `name`."""
        for _ in range(limit):
            count = len(self.automation.calls())
            self.quintaro.session.keys("Tab")
            new = self.automation.after(count, lambda calls: any(
                call[0] == "event" and call[1] == str(FOCUS_CHANGED) for call in calls))
            focused = [call[2] for call in new
                       if call[0] == "event" and call[1] == str(FOCUS_CHANGED)]
            if focused and focused[-1].split(":", 1)[1] == name:
                return focused[-1]
        raise Stop(f"Tab never reaches '{name}'")


def expect(action, text, pattern_parts, title):
    """`text` is the sentences of `pattern_parts` in order, the last a task of page `title`;
    gives that task's numbers."""
    if text is None:
        return None
    sentences = " ".join(pattern_parts)
    numbers = spoken_task(title, text)
    check(text.startswith(sentences + " ") and numbers is not None,
          f"{action}: '{text}' is '{sentences}' and a task of {title}")
    return numbers


def notifications(exe, tools):
    with WinePrefix() as wine:
        automation = Automation(wine, os.path.join(tools, "standin", "uiautomationcore.dll"))
        quintaro = Quintaro(wine, automation, exe)
        client = None
        try:
            client = connect(automation, tools)
            quintaro.focus()
            child = Listener(quintaro, automation)

            # Where a child starts: the next page and back to "Addition", whose task it hears.
            text = child.act("Ctrl+Tab to Subtraktion", "ctrl+Tab")
            check(text is not None and text.startswith("Subtraktion. ")
                  and spoken_task("Subtraktion", text) is not None,
                  f"Ctrl+Tab to Subtraktion: '{text}' names the page and its task")
            text = child.act("Ctrl+Shift+Tab to Addition", "ctrl+shift+Tab")
            task = spoken_task("Addition", text or "")
            check(text is not None and text.startswith("Addition. ") and task is not None,
                  f"Ctrl+Shift+Tab to Addition: '{text}' names the page and its task")
            require(task is not None, "the task of 'Addition' was heard")
            check(["listening", "1"] in automation.calls(),
                  "the program asked whether clients listen before it raised them")

            # From the row of tabs to the answer field, a right and a wrong answer with Enter.
            child.focus_to("Deine Antwort")
            quintaro.session.keys(*str(answer("Addition", task)))
            text = child.act(f"Addition: {task} answered right", "Return", verdict=GREEN)
            after = expect("a right answer", text,
                           ["Richtig gerechnet.", tally(1, 0), "Nächste Aufgabe."], "Addition")
            if after is not None:
                task = after
            quintaro.session.keys(*str(answer("Addition", task) + 1))
            text = child.act(f"Addition: {task} answered wrong", "Return", verdict=RED)
            check(text == f"Falsch gerechnet. {tally(1, 1)} Die Aufgabe bleibt. "
                          f"{task_sentence('Addition', task)}",
                  f"a wrong answer: '{text}'")

            # The level button after the field; Down chooses "0 bis 20".
            child.focus_to("0 bis 10")
            text = child.act("Down on the level '0 bis 10'", "Down")
            after = expect("a level change", text, ["0 bis 20 gewählt.", "Neue Aufgabe."],
                           "Addition")
            if after is not None:
                task = after

            # Tab round to "zurücksetzen", Space presses it.
            child.focus_to("zurücksetzen")
            text = child.act("Space on 'zurücksetzen'", "space")
            check(text == f"Zurückgesetzt. {tally(0, 0)} Die Aufgabe bleibt. "
                          f"{task_sentence('Addition', task)}",
                  f"a reset: '{text}'")

            # Every further page in turn with Ctrl+Tab, up to the prime page.
            number = None
            for title in PAGES[1:]:
                action = f"Ctrl+Tab to {title}"
                text = child.act(action, "ctrl+Tab")
                numbers = spoken_task(title, text or "")
                check(text is not None and text.startswith(f"{title}. ") and numbers is not None,
                      f"{action}: '{text}' names the page and its task")
                number = numbers
            require(number is not None, "the prime page's number was heard")
            # Tab to "Ja", Space.
            child.focus_to("Ja")
            text = child.act(f"Primzahlen: 'Ja' for {number[0]}", "space")
            if is_prime(number[0]):
                expect("'Ja' for a prime", text, ["Richtig.", tally(1, 0), "Nächste Zahl."],
                       "Primzahlen")
            else:
                check(text == f"Falsch. {tally(0, 1)} Die Zahl bleibt. "
                              f"{task_sentence('Primzahlen', number)}",
                      f"'Ja' for a number that is no prime: '{text}'")
            quintaro.close()
        finally:
            if client is not None:
                client.close()
            quintaro.kill()


def works_as_before(exe, tools, standin, name):
    """The program with `standin` (None: Wine's own library), a client connected: a wrong
    answer shows red and counts, Ctrl+Tab changes the page, closing ends it with status 0;
    with a stand-in, the program raises its focus events but no message of an announcement."""
    with WinePrefix() as wine:
        automation = Automation(wine, standin)
        quintaro = Quintaro(wine, automation, exe)
        client = None
        try:
            client = connect(automation, tools)
            quintaro.focus()
            window = quintaro.window
            red = window.colour(RED)
            quintaro.session.keys("Tab", "Tab", "Tab")
            check(window.answer("999", "Return") == "red", f"{name}: 999 and Enter: the red "
                  "verdict")
            check(window.colour(RED) < red, f"{name}: the lower counter counts it")
            check(window.next_page("ctrl+Tab"), f"{name}: Ctrl+Tab shows the next page")
            check(client.ask("window") == f"window\t{WINDOW}\tQuintaro",
                  f"{name}: the client still reads the window through its provider")
            if standin:
                automation.after(len(automation.calls()), lambda calls: True)
                calls = automation.calls()
                check(any(call[0] == "event" and call[1] == str(FOCUS_CHANGED)
                          for call in calls),
                      f"{name}: the program raises its focus events through the stand-in")
                # Qt would raise a message it cannot raise as a notification as a change of
                # the Value property instead.
                said = [call for call in calls if call[0] == "property"
                        and re.search(r"gerechnet|Subtraktion\.", call[-1])]
                check(said == [], f"{name}: no message as a property change ({said})")
            quintaro.close()
        finally:
            if client is not None:
                client.close()
            quintaro.kill()


def main():
    mode, exe, tools = sys.argv[1], sys.argv[2], sys.argv[3]
    try:
        if mode == "probe":
            probe(tools)
        elif mode == "notifications":
            notifications(exe, tools)
        elif mode == "before-1709":
            works_as_before(exe, tools, os.path.join(tools, "before-1709",
                                                     "uiautomationcore.dll"),
                            "Windows before 10 version 1709 (stand-in)")
        elif mode == "wine-library":
            works_as_before(exe, tools, None, "Wine's own library")
        else:
            check(False, f"unknown mode {mode}")
    except Stop:
        pass
    return summary()


if __name__ == "__main__":
    sys.exit(main())
