#!/usr/bin/python3
"""Writes docs/performance.md from the results of run-benchmarks.sh.

Usage: write_report.py RESULTS_DIR NOTES.md COMMANDS... > docs/performance.md
RESULTS_DIR holds engine.json and window.json (Google Benchmark's JSON), response.json
(response_watch.py), startup.json and startup-screen-reader.json (startup_watch.py); NOTES.md is appended as it stands; COMMANDS are the command lines that made
the figures.
"""

import json
import os
import platform
import statistics
import subprocess
import sys


def first_line(path, prefix):
    with open(path) as lines:
        for line in lines:
            if line.startswith(prefix):
                return line.split(":", 1)[1].strip()
    return "unknown"


def tool_version(command):
    try:
        return subprocess.run(command, capture_output=True, text=True, check=True).stdout.splitlines()[0]
    except (OSError, subprocess.CalledProcessError, IndexError):
        return "unknown"


def machine(results):
    memory_kib = int(first_line("/proc/meminfo", "MemTotal").split()[0])
    engine = json.load(open(os.path.join(results, "engine.json")))["context"]
    qt = tool_version(["dpkg-query", "-W", "-f=${Version}", "libqt6core6"])
    return [
        f"- Date: {engine.get('date', 'unknown')} (when the engine benchmarks started)",
        f"- CPU: {first_line('/proc/cpuinfo', 'model name')}, {os.cpu_count()} cores (nproc)",
        f"- Memory: {memory_kib / 1024 / 1024:.1f} GiB",
        f"- System: {platform.platform()}; Qt {qt} (Debian packages); "
        f"{tool_version(['c++', '--version'])}",
        f"- Load average when the engine benchmarks started: "
        f"{', '.join(f'{x:.2f}' for x in engine.get('load_avg', []))}",
    ]


def benchmarks(path):
    return json.load(open(path))["benchmarks"]


def engine_table(results):
    rows = ["| operation | median ns per call (CPU) | |", "|---|---:|---|"]
    for b in benchmarks(os.path.join(results, "engine.json")):
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"]
        extra = b.get("label", "")
        rows.append(f"| `{name}` | {b['cpu_time']:.1f} | {extra} |")
    return rows


def window_table(results):
    rows = ["| event | labels updated: median µs | p90 µs | slowest µs |"
            " with the repaint: median µs | p90 µs | slowest µs |",
            "|---|---:|---:|---:|---:|---:|---:|"]
    by_event = {}
    for b in benchmarks(os.path.join(results, "window.json")):
        event, painted = b["run_name"].split("/")[0], "/painted:1" in b["run_name"]
        by_event.setdefault(event, {})[painted] = b
    for event, runs in by_event.items():
        cells = []
        for painted in (False, True):
            b = runs.get(painted)
            cells += ([f"{b['median_us']:.0f}", f"{b['p90_us']:.0f}", f"{b['max_us']:.0f}"]
                      if b else ["", "", ""])
        rows.append(f"| `{event}` | " + " | ".join(cells) + " |")
    return rows


ACTION_NAMES = {
    "answer": "answer by Enter (right answer: green verdict, count, new task)",
    "level": "level change by click (new task)",
    "reset": "\"zurücksetzen\" by click (count back to \"noch keine\")",
    "page": "page change by click on a tab (the whole page)",
}


def response_tables(results, name="response.json"):
    """The response on the screen, from response_watch.py: one column per program."""
    response = json.load(open(os.path.join(results, name)))
    summary = response["summary"]
    names = list(summary)
    load = response["load_average"]
    rows = [f"{response['rounds']} rounds after one warm-up round; the load average (1 minute) "
            f"was {load['start'][0]:.2f} at the start and {load['end'][0]:.2f} at the end. "
            "Milliseconds from the event to the last DAMAGE event that carries changed pixels: "
            "the median, and in brackets the 10th and 90th percentiles and the slowest.", "",
            "| action | " + " | ".join(names) + " | "
            + " | ".join(f"{names[0]} / {other}" for other in names[1:]) + " |",
            "|---|" + "---:|" * (2 * len(names) - 1)]
    for action, label in ACTION_NAMES.items():
        cells = []
        for program in names:
            s = summary[program].get(action, {}).get("complete")
            cells.append(f"{s['median'] * 1000:.1f} ({s['p10'] * 1000:.1f}–{s['p90'] * 1000:.1f}, "
                         f"{s['slowest'] * 1000:.1f}), N {s['n']}" if s else "")
        for other in names[1:]:
            mine = summary[names[0]].get(action, {}).get("complete")
            theirs = summary[other].get(action, {}).get("complete")
            cells.append(f"{mine['median'] / theirs['median']:.2f}" if mine and theirs else "")
        rows.append(f"| {label} | " + " | ".join(cells) + " |")
    misread = {program: count for program, count in response["misread"].items() if count}
    if misread:
        rows += ["", "Answers not counted because the task was misread (the verdict was red): "
                 + ", ".join(f"{program} {count}" for program, count in misread.items()) + "."]
    failed = {program: counts for program, counts in response.get("failed", {}).items() if counts}
    if failed:
        rows += ["", "Events after which nothing changed on the screen, not counted: "
                 + "; ".join(f"{program}: " + ", ".join(f"{action} {count}"
                                                      for action, count in counts.items())
                             for program, counts in failed.items()) + "."]
    return rows


def startup_tables(results, name="startup.json", where="on a session bus"):
    path = os.path.join(results, name)
    if not os.path.exists(path):
        return [f"No start-up run {where}."]
    startup = json.load(open(path))
    load = startup.get("load_average")
    load_text = (f"; load average (1 minute) {load['start'][0]:.2f} at the start, "
                 f"{load['end'][0]:.2f} at the end" if load else "")
    rows = [f"{where[0].upper()}{where[1:]}: medians of {startup['runs']} starts of each, taken "
            f"in turn after one warm-up start each{load_text}:", "",
            "| program | to MapNotify, ms | to first DAMAGE, ms | to idle, ms | processor time, ms "
            "| VmHWM, MiB |",
            "|---|---:|---:|---:|---:|---:|"]
    for name, m in startup["medians"].items():
        rows.append(f"| {name} | {m['map'] * 1000:.1f} | {m['paint'] * 1000:.1f} | "
                    f"{m['idle'] * 1000:.1f} | {m['cpu'] * 1000:.1f} | {m['hwm'] / 1024:.1f} |")
    rows += ["", "| ratio | map | first paint | idle | processor time | VmHWM |",
             "|---|---:|---:|---:|---:|---:|"]
    first = next(iter(startup["medians"]))
    for name, r in startup["ratios"].items():
        rows.append(f"| {first} / {name} | {r['map']:.2f} | {r['paint']:.2f} | {r['idle']:.2f} | "
                    f"{r['cpu']:.2f} | {r['hwm']:.2f} |")
    return rows


def step_medians(path):
    """The steps of the complete starts in a steps file, each with its medians."""
    runs = []
    for line in open(path):
        try:
            runs.append(json.loads(line)["steps"])
        except (ValueError, KeyError):
            continue  # a start that failed or was cut short
    names = max((tuple(step["step"] for step in run) for run in runs), key=len, default=())
    runs = [run for run in runs if tuple(step["step"] for step in run) == names]
    return len(runs), [(name, *(statistics.median(run[index][key] for run in runs)
                                for key in ("ms", "cpu_ms", "rss_mib")))
                       for index, name in enumerate(names)]


def steps_table(results):
    quintaro = step_medians(os.path.join(results, "steps.jsonl"))
    stock = step_medians(os.path.join(results, "stock-steps.jsonl"))
    if quintaro[0] == 0 or stock[0] == 0:
        return ["`bench/startup_steps` gave no complete start."]
    rows = ["`bench/startup_steps`, the program's own start with a mark after each step, and "
            "with `--stock` the same start with the stock shape in place of Quintaro's window, "
            f"under the same Xvfb; medians of {quintaro[0]} and {stock[0]} starts taken in turn "
            "after one warm-up start each; times from the beginning of `main`, processor time "
            "of all threads from the start of the process:", "",
            "| program | step | time after it, ms | processor time, ms | resident memory, MiB |",
            "|---|---|---:|---:|---:|"]
    for program, (_, steps) in (("Quintaro", quintaro), ("Stock", stock)):
        for name, ms, cpu_ms, rss in steps:
            rows.append(f"| {program} | {name} | {ms:.1f} | {cpu_ms:.1f} | {rss:.1f} |")
    return rows


def response_section(results):
    """The response on the screen, then in process as a detail, then the notes on both."""
    out = ["## Response on the screen", "",
           "`bench/response.sh` under a private Xvfb at 120 pixels per inch: the windows of "
           "Quintaro and of `bench/stock_window --respond` (a stock Qt 6 window of the same "
           "shape: the controls of the layout table as plain Qt widgets in the same fonts, "
           "with just enough behaviour to change the same labels) side by side, the same "
           "actions taken on each in turn through XTEST, timed from the event to the DAMAGE "
           "events of the changed pixels (see the opening of `bench/response_watch.py`).", ""]
    out += response_tables(results)
    out += ["", "### In process: the handlers and the repaint", "",
            "A detail of the figures above. "
            "In process on the offscreen platform at 120 pixels per inch: each iteration sends "
            "the real event (`QTest::keyClick` of Enter into `Edit1`, `QTest::mouseClick` on a "
            "level button or on \"zurücksetzen\", or the tick's handler `Timer1Timer`) and is "
            "timed on its own, from before the event until the handler has returned and the "
            "labels hold their new texts; the second set of columns also takes the repaint that "
            "the event causes.", ""]
    out += window_table(results)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "response-notes.md")) as text:
        out += ["", text.read().rstrip()]
    return out


def main():
    arguments = sys.argv[1:]
    results, notes, commands = arguments[0], arguments[1], arguments[2:]
    out = ["# Performance", "",
           "Written by `bench/run-benchmarks.sh`; the figures below are from one run on the "
           "machine named here. The benchmarks report and assert nothing; no test depends on a "
           "time.", "", "## Machine", ""]
    out += machine(results)
    out += ["", "## Commands", "", "```"] + commands + ["```", ""]
    out += ["## Engine operations", "",
            "Google Benchmark, five repetitions, the median of their means; CPU time per call. "
            "(Debian's libbenchmark reports itself as a debug build; that concerns the harness, "
            "not the code measured, which is built in Release.)", ""]
    out += engine_table(results)
    out += [""] + response_section(results)
    out += ["", "## Start-up", "",
            "`bench/startup.sh` under a private Xvfb at 120 pixels per inch: the time from just "
            "before the process is spawned until the X server reports its window mapped "
            "(MapNotify), first drawn into (the first DAMAGE event) and idle (the answer to a "
            "`_NET_WM_PING` sent after the last drawing before the window settled); the "
            "processor time of all its threads and the peak memory (VmHWM) once the window has "
            "settled. \"Stock\" is `bench/stock_window`, the stock shape: the same controls from "
            "the same layout table as stock Qt widgets (QTabWidget, QLabel, QGroupBox, "
            "QRadioButton, QFrame, QPushButton, QLineEdit) with the same text and fonts and no "
            "logic. Both run as a desktop runs them, on a private D-Bus session bus "
            "(`quintaro_harness.desktop --session-bus`); with `--screen-reader` the session also has the "
            "accessibility bus, launched as a desktop launches it, with the screen reader "
            "switched on and a listener for a screen reader's events. Goal: map and idle at "
            "most 1.10 times the stock shape's, peak memory at most 1.05 times.", ""]
    out += startup_tables(results)
    out += [""] + startup_tables(results, "startup-screen-reader.json",
                                 "with a screen reader (`bench/startup.sh --screen-reader`)")
    out += [""] + steps_table(results) + [""]
    with open(notes) as text:
        out += [text.read().rstrip()]
    print("\n".join(out))


if __name__ == "__main__":
    main()
