#!/usr/bin/python3
"""Writes the section of docs/performance.md that holds repeated start-up runs, from the JSON
files of startup_watch.py.

Usage: write_startup_runs.py REPORT COMMAND JSON...
Replaces the text between BEGIN and END in REPORT (appends the section when REPORT has none)
with a table of every run: the bus it ran on, the load average at its start and end, each
program's medians and the ratios of the first program's medians to the others'.
"""

import datetime
import json
import os
import subprocess
import sys

BEGIN = "<!-- begin: start-up runs written by bench/startup-runs.sh -->"
END = "<!-- end: start-up runs -->"
BUS_NAMES = {"session": "session bus", "screen-reader": "session bus, screen reader",
             "none": "no bus"}
KEYS = ("map", "paint", "idle", "cpu", "hwm")


def figures(medians):
    return (f"{medians['map'] * 1000:.1f} | {medians['paint'] * 1000:.1f} | "
            f"{medians['idle'] * 1000:.1f} | {medians['cpu'] * 1000:.1f} | "
            f"{medians['hwm'] / 1024:.1f}")


def run_numbers(runs):
    """Each run's number among the runs on the same bus."""
    counts = {}
    numbers = []
    for run in runs:
        counts[run.get("bus")] = counts.get(run.get("bus"), 0) + 1
        numbers.append(counts[run.get("bus")])
    return numbers


def section(command, paths):
    runs = [json.load(open(path)) for path in paths]
    commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip() or "unknown"
    ended = datetime.datetime.fromtimestamp(max(os.path.getmtime(path) for path in paths),
                                            datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    first = next(iter(runs[0]["medians"]))
    out = [BEGIN, "", "### Start-up as a desktop runs it, run after run", "",
           f"Written by `{command}` from commit {commit}, the last run ended {ended}: "
           "`bench/startup.sh` "
           f"{len(runs)} times, each with the medians of {runs[0]['runs']} starts of each "
           "program taken in turn after one warm-up start. \"session bus\": both programs on a "
           "private D-Bus session; \"session bus, screen reader\": the same with the "
           "accessibility bus launched as a desktop launches it, the screen reader switched "
           "on and a listener for a screen reader's events (`bench/with-desktop-bus.sh`).", "",
           "| run | bus | load average at start, end (1 min) | program | to MapNotify, ms | "
           "to first DAMAGE, ms | to idle, ms | processor time, ms | VmHWM, MiB |",
           "|---|---|---|---|---:|---:|---:|---:|---:|"]
    numbers = run_numbers(runs)
    for number, run in zip(numbers, runs):
        load = run.get("load_average", {})
        load_text = (f"{load['start'][0]:.2f}, {load['end'][0]:.2f}" if load else "")
        for name, medians in run["medians"].items():
            out.append(f"| {number} | {BUS_NAMES.get(run.get('bus'), run.get('bus'))} | "
                       f"{load_text} | {name} | {figures(medians)} |")
    out += ["", "| run | bus | ratio | map | first paint | idle | processor time | VmHWM |",
            "|---|---|---|---:|---:|---:|---:|---:|"]
    for number, run in zip(numbers, runs):
        for name, ratios in run["ratios"].items():
            out.append(f"| {number} | {BUS_NAMES.get(run.get('bus'), run.get('bus'))} | "
                       f"{first} / {name} | "
                       + " | ".join(f"{ratios[key]:.2f}" for key in KEYS) + " |")
    out += ["", "Goal: map and idle at most 1.10 times the stock shape's, peak memory at most "
            "1.05 times. Runs in which it held, by bus:", ""]
    for bus in dict.fromkeys(run.get("bus") for run in runs):
        mine = [run for run in runs if run.get("bus") == bus]
        held = {key: sum(all(r[key] <= limit for r in run["ratios"].values()) for run in mine)
                for key, limit in (("map", 1.10), ("idle", 1.10), ("hwm", 1.05))}
        out.append(f"- {BUS_NAMES.get(bus, bus)}: map {held['map']} of {len(mine)}, idle "
                   f"{held['idle']} of {len(mine)}, peak memory {held['hwm']} of {len(mine)}")
    out += ["", END]
    return "\n".join(out)


def main():
    report, command, paths = sys.argv[1], sys.argv[2], sys.argv[3:]
    text = open(report).read()
    new = section(command, paths)
    if BEGIN in text and END in text:
        head, rest = text.split(BEGIN, 1)
        text = head + new + rest.split(END, 1)[1]
    else:
        text = text.rstrip("\n") + "\n\n" + new + "\n"
    with open(report, "w") as out:
        out.write(text)
    print(new)


if __name__ == "__main__":
    main()
