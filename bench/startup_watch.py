#!/usr/bin/python3
"""Times the start-up of X11 programs from the X server's events.

Starts each program in turn, RUNS times (after one warm-up start of each that is not counted),
and watches the root window of $DISPLAY: the program's new top-level window is caught by its
CreateNotify and MapNotify (SubstructureNotify on the root), and a DAMAGE object on it reports
the first drawing into it. For every start it records

  map    seconds from just before the process is spawned to the MapNotify of its window,
  paint  seconds to the first DamageNotify of that window (its first paint),
  idle   seconds until the program, having drawn its window, answers the desktop: each drawing
         into the window is followed by a _NET_WM_PING, which the program answers from its
         event loop once it has done what was queued before; idle is the answer to the ping
         sent after the last drawing before the window settled,
  hwm    the process's peak resident memory (VmHWM in /proc/PID/status) once the window has
         settled, read just before the window is closed with WM_DELETE_WINDOW,
  cpu    the processor time all its threads have used by then (/proc/PID/task/*/schedstat):
         what the start cost, less sensitive than the times above to other programs running.

Usage: startup_watch.py [--runs N] [--times N] [--json FILE] NAME=PROGRAM NAME=PROGRAM ...
(a PROGRAM may carry arguments: "Stock steps=/path/startup_steps --stock").
The first program is the one measured, the others are its yardsticks: the summary gives the
medians and the ratio of the first program's median to each other's. --times runs the whole
comparison that many times in a row, each with its warm-up, and closes with every run's ratios
and the runs in which the goal held; --json writes one JSON object a run, a line each.
"""

import json
import os
import select
import shlex
import statistics
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.error import BadWindow, XError
from Xlib.ext import damage
from Xlib.protocol import event

from quintaro_harness.comparison import command_line
from quintaro_harness.x11 import close_window

SETTLE = 0.5     # the window has settled when this long passes without drawing
LONGEST = 30.0   # a start that takes longer than this has failed
KEYS = ("map", "paint", "idle", "cpu", "hwm")
# The goal we steer by: at most these times the yardstick's median.
GOAL = {"map": 1.10, "idle": 1.10, "hwm": 1.05}


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmHWM for process {pid}")


def processor_seconds(pid):
    """The time the process's threads have spent running, in seconds."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except FileNotFoundError:
            pass  # the thread ended meanwhile; its time is lost with it
    return total / 1e9


def wait_for_event(conn, deadline):
    """The next X event, or None once the deadline has passed."""
    while conn.pending_events() == 0:
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        select.select([conn.fileno()], [], [], left)
    return conn.next_event()


def send_ping(conn, window, serial):
    """Asks the program behind `window` for a _NET_WM_PING answer carrying `serial`."""
    protocols = conn.intern_atom("WM_PROTOCOLS")
    ping = conn.intern_atom("_NET_WM_PING")
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [ping, serial, window.id, 0, 0]))
    window.send_event(message)
    conn.flush()


def ping_answer(conn, ev, root):
    """The serial of a _NET_WM_PING answer sent back to the root window, or None."""
    if ev.type != X.ClientMessage or ev.window.id != root.id:
        return None
    if ev.client_type != conn.intern_atom("WM_PROTOCOLS"):
        return None
    fmt, data = ev.data
    if fmt != 32 or data[0] != conn.intern_atom("_NET_WM_PING"):
        return None
    return data[1]


def start_once(conn, root, program, environment):
    """Starts `program`, times its window and closes it; returns the figures of this start."""
    damage_event = conn.extension_event.DamageNotify
    created = {}          # window id -> damage id, for every top-level window the program made
    mapped = None
    times = {}
    pings_sent = 0        # the serial of the last ping; serials count from 1
    answered = {}         # serial -> seconds since the start when its answer came

    started = time.monotonic()
    process = subprocess.Popen(shlex.split(program), env=environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deadline = started + LONGEST
    last_paint = None
    while True:
        # Settled: no drawing for SETTLE seconds, and the ping after the last one answered.
        settled = last_paint is not None and pings_sent in answered
        settle_until = last_paint + SETTLE if settled else deadline
        ev = wait_for_event(conn, min(deadline, settle_until))
        now = time.monotonic()
        if ev is None:
            if settled and now >= settle_until:
                break
            process.kill()
            raise RuntimeError(f"{program}: no window mapped, painted and answering within "
                               f"{LONGEST} s (mapped: {mapped is not None}, painted: "
                               f"{last_paint is not None}); stderr: "
                               f"{process.stderr.read().decode(errors='replace')[-2000:]}")
        if ev.type == X.CreateNotify and ev.parent.id == root.id:
            try:
                created[ev.window.id] = ev.window.damage_create(damage.DamageReportNonEmpty)
            except (BadWindow, XError):
                pass  # gone again before we got to it
        elif ev.type == X.MapNotify and ev.window.id in created and mapped is None:
            mapped = ev.window
            times["map"] = now - started
        elif ev.type == damage_event:
            conn.damage_subtract(ev.damage)  # report the next drawing as well
            if mapped is not None and ev.drawable.id == mapped.id:
                times.setdefault("paint", now - started)
                last_paint = now
                pings_sent += 1
                send_ping(conn, mapped, pings_sent)
        elif (serial := ping_answer(conn, ev, root)) is not None:
            answered[serial] = now - started
        elif ev.type == X.DestroyNotify:
            created.pop(ev.window.id, None)

    times["idle"] = answered[pings_sent]
    title = mapped.get_wm_name() or ""
    times["hwm"] = peak_memory_kib(process.pid)
    times["cpu"] = processor_seconds(process.pid)
    geometry = mapped.get_geometry()

    # Close it as the desktop would, and wait for the program to end.
    close_window(conn, mapped)
    try:
        status = process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise RuntimeError(f"{program} did not end after WM_DELETE_WINDOW")
    conn.sync()  # the damage objects went with the windows
    while conn.pending_events():
        conn.next_event()
    times.update(title=str(title), width=geometry.width, height=geometry.height, status=status)
    return times


def compare(conn, root, programs, runs, environment):
    """Starts the programs in turn, `runs` times each after a warm-up start of each, and prints
    every start and the summary; gives the run's figures."""
    bus = os.environ.get("BENCH_BUS", "session" if "DBUS_SESSION_BUS_ADDRESS" in environment
                         else "none")
    load = {"start": os.getloadavg()}
    starts = {name: [] for name, _ in programs}
    for run in range(runs + 1):  # run 0 warms the caches and is not counted
        for name, program in programs:
            figures = start_once(conn, root, program, environment)
            if run > 0:
                starts[name].append(figures)
            print(f"{'warm-up' if run == 0 else f'run {run:2}'}  {name:10} "
                  f"map {figures['map'] * 1000:7.1f} ms  paint {figures['paint'] * 1000:7.1f} ms  "
                  f"idle {figures['idle'] * 1000:7.1f} ms  cpu {figures['cpu'] * 1000:6.1f} ms  "
                  f"VmHWM {figures['hwm'] / 1024:6.1f} MiB  "
                  f"{figures['width']}x{figures['height']} \"{figures['title']}\"", flush=True)

    load["end"] = os.getloadavg()
    summary = {}
    for name, _ in programs:
        summary[name] = {key: statistics.median(start[key] for start in starts[name])
                         for key in KEYS}
    first = programs[0][0]
    print()
    print(f"medians of {runs} starts each; bus: {bus}; load average at the start "
          f"{load['start'][0]:.2f}, at the end {load['end'][0]:.2f}")
    for name, _ in programs:
        m = summary[name]
        print(f"  {name:10} map {m['map'] * 1000:7.1f} ms  paint {m['paint'] * 1000:7.1f} ms  "
              f"idle {m['idle'] * 1000:7.1f} ms  cpu {m['cpu'] * 1000:6.1f} ms  "
              f"VmHWM {m['hwm'] / 1024:6.1f} MiB")
    ratios = {}
    for name, _ in programs[1:]:
        ratios[name] = {key: summary[first][key] / summary[name][key] for key in KEYS}
        r = ratios[name]
        print(f"  {first} / {name}: map {r['map']:.2f}  paint {r['paint']:.2f}  "
              f"idle {r['idle']:.2f}  cpu {r['cpu']:.2f}  VmHWM {r['hwm']:.2f}")
    return {"runs": runs, "bus": bus, "load_average": load, "starts": starts,
            "medians": summary, "ratios": ratios}


def print_every_run(records):
    """Every run's ratios, and in how many runs the goal held."""
    first = next(iter(records[0]["medians"]))
    print()
    print(f"{len(records)} runs in a row; {first} / yardstick, medians of "
          f"{records[0]['runs']} starts each:")
    print("  run  load at start, end  yardstick    map  paint  idle   cpu  VmHWM")
    for number, record in enumerate(records, 1):
        load = record["load_average"]
        for name, r in record["ratios"].items():
            print(f"  {number:3}  {load['start'][0]:5.2f}, {load['end'][0]:5.2f}        "
                  f"{name:10} " + " ".join(f"{r[key]:5.2f}" for key in KEYS))
    held = {key: sum(all(r[key] <= limit for r in record["ratios"].values())
                     for record in records)
            for key, limit in GOAL.items()}
    names = {"map": "map", "idle": "idle", "hwm": "VmHWM"}
    print("goal (" + ", ".join(f"{names[key]} at most {limit:.2f} times"
                               for key, limit in GOAL.items())
          + ") held in: " + ", ".join(f"{names[key]} {count} of {len(records)}"
                                      for key, count in held.items()))


def main():
    args = command_line(__doc__.split("\n")[0], "runs", 15, "every start", times=True)

    conn = display.Display()
    # Some windows a program makes cannot be watched (an input-only window refuses a DAMAGE
    # object); those errors arrive later and concern no window that is timed.
    damage_major = conn.query_extension("DAMAGE").major_opcode

    def on_error(error, request):
        if error.major_opcode != damage_major:
            print(f"X error: {error}", file=sys.stderr)

    conn.set_error_handler(on_error)
    if not conn.has_extension("DAMAGE"):
        sys.exit("the X server has no DAMAGE extension")
    conn.damage_query_version()
    root = conn.screen().root
    # New windows, and (StructureNotify on the root) the answers to our pings.
    root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
    conn.sync()

    environment = dict(os.environ)
    environment["QT_ENABLE_HIGHDPI_SCALING"] = "0"  # Quintaro sets it itself; the same for all
    environment.pop("QT_QPA_PLATFORM", None)

    records = []
    for time_number in range(1, args.times + 1):
        if args.times > 1:
            print(f"== run {time_number} of {args.times}", flush=True)
        records.append(compare(conn, root, args.programs, args.runs, environment))
        if args.json:  # after each run, so that a run cut short keeps those before
            with open(args.json, "w") as out:
                out.writelines(json.dumps(record) + "\n" for record in records)
    if args.times > 1 and len(args.programs) > 1:
        print_every_run(records)


if __name__ == "__main__":
    main()
