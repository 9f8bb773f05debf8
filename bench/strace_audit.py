#!/usr/bin/python3
"""Helper of strace-audit.sh.

  strace_audit.py run PROGRAM LOG HOME   starts PROGRAM under strace on the X server in DISPLAY
                                          with HOME and the XDG folders inside HOME, gives a few
                                          answers, closes the window as a window manager does
  strace_audit.py summary LOG HOME        lists from the strace log every file opened for
                                          writing, every folder or file made, removed or renamed,
                                          and every socket with where it connected, and
                                          every program started"""

import os
import re
import subprocess
import sys
from collections import Counter

from quintaro_harness import poll
from quintaro_harness.desktop import kill
from quintaro_harness.window import CAPTION, RED
from quintaro_harness.x11 import Session


def environment_for(home):
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("XDG_", "QT_", "SESSION_MANAGER"))}
    env.update(HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "runtime"),
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_STATE_HOME=os.path.join(home, "state"),
               TMPDIR=os.path.join(home, "tmp"))
    return env


def run(program, log, home):
    os.makedirs(os.path.join(home, "runtime"), mode=0o700, exist_ok=True)
    os.makedirs(os.path.join(home, "tmp"), exist_ok=True)
    session = Session()
    process = subprocess.Popen(["strace", "-f", "-s", "256", "-e", "trace=file,network", "-o", log, program],
                               env=environment_for(home))
    try:
        window = session.find_window(CAPTION, timeout=60)
        if window is None:
            print(f"no window titled '{CAPTION}' appeared", file=sys.stderr)
            return 1
        session.focus(window)
        # From the row of tabs to the entry field, then three answers, each confirmed with Enter.
        # The first (999) is wrong whatever the task, so the red verdict shows that the keys
        # reached the field.
        red_before = session.count_pixels(window, RED)
        session.keys("Tab", "Tab", "Tab", "9", "9", "9", "Return")

        def red_shown():
            count = session.count_pixels(window, RED)
            return count if count > red_before + 200 else None
        # strace slows the program down; look until it shows
        red_after = poll.until(red_shown, 10) or session.count_pixels(window, RED)
        session.keys("1", "2", "Return")
        session.keys("4", "2", "Return")
        answered = red_after > red_before + 200
        print(f"answers reached the window: {'yes' if answered else 'NO'} "
              f"({red_before} -> {red_after} red pixels after the first)")
        session.close(window)
        status = process.wait(timeout=60)
        print(f"program exit status: {status}")
        return 0 if status == 0 and answered else 1
    finally:
        kill(process)


# ---------------------------------------------------------------------------------------------
# Reading the log

LINE = re.compile(r"^(?P<pid>\d+)\s+(?P<call>\w+)\((?P<args>.*)\)\s+=\s+(?P<result>.*)$")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")
CHANGING_CALLS = {"mkdir", "mkdirat", "rmdir", "unlink", "unlinkat", "rename", "renameat",
                  "renameat2", "link", "linkat", "symlink", "symlinkat", "truncate", "chmod",
                  "fchmodat", "chown", "fchownat", "lchown", "utimensat", "mknod", "mknodat"}


def logical_lines(path):
    """Lines of the log with strace's '<unfinished ...>' / '<... resumed>' halves joined."""
    pending = {}
    with open(path, encoding="utf-8", errors="replace") as log:
        for raw in log:
            line = raw.rstrip("\n")
            pid = line.split(None, 1)[0] if line else ""
            if line.endswith("<unfinished ...>"):
                pending[pid] = line[: -len("<unfinished ...>")].rstrip()
                continue
            match = re.match(r"^(\d+)\s+<\.\.\. \w+ resumed>(.*)$", line)
            if match and match.group(1) in pending:
                line = pending.pop(match.group(1)) + match.group(2)
            yield line


def shown(path, home):
    return path.replace(home, "$HOME") if home else path


def outcome(result):
    return "ok" if not result.startswith("-1") else result.split(" ", 2)[1] if " " in result else result


def summary(log, home):
    home = os.path.realpath(home) if home else ""
    writes = Counter()       # (call, path, flags, outcome)
    changes = Counter()      # (call, paths, outcome)
    sockets = Counter()      # (domain, type, outcome)
    peers = Counter()        # (call, address, outcome)
    started = Counter()      # (program, outcome)
    processes = set()
    for line in logical_lines(log):
        match = LINE.match(line)
        if not match:
            continue
        pid, call, args, result = match.group("pid", "call", "args", "result")
        processes.add(pid)
        strings = STRING.findall(args)
        if call in ("execve", "execveat") and strings:
            started[(shown(strings[0], home), outcome(result))] += 1
        elif call in ("open", "openat", "openat2", "creat"):
            flags = [flag for flag in WRITE_FLAGS if flag in args] if call != "creat" else ["creat"]
            if flags and strings:
                writes[(call, shown(strings[0], home), "|".join(flags), outcome(result))] += 1
        elif call in CHANGING_CALLS:
            changes[(call, " -> ".join(shown(s, home) for s in strings), outcome(result))] += 1
        elif call in ("socket", "socketpair"):
            parts = [part.strip() for part in args.split(",")]
            domain = parts[0] if parts else "?"
            kind = parts[1].split("|")[0] if len(parts) > 1 else "?"
            sockets[(call, domain, kind, outcome(result))] += 1
        elif call in ("connect", "bind", "sendto", "sendmsg") and "sa_family=" in args:
            family = re.search(r"sa_family=(\w+)", args).group(1)
            address = re.search(r"sun_path=(@?\"(?:[^\"\\]|\\.)*\")", args) \
                or re.search(r"sin6?_addr=[^}]*", args) \
                or re.search(r"nl_pid=\d+", args)
            where = address.group(0) if address else ""
            peers[(call, family, shown(where, home), outcome(result))] += 1

    def table(title, rows, columns):
        print(f"\n## {title}\n")
        if not rows:
            print("(none)")
            return
        print("| " + " | ".join(columns) + " | times |")
        print("|" + "---|" * (len(columns) + 1))
        for key, times in sorted(rows.items()):
            print("| " + " | ".join(f"`{part}`" if part else "" for part in key) + f" | {times} |")

    print(f"# What the program touched\n\nlog: {log}\nprocesses (pids) in the log: {len(processes)}")
    table("Programs started (execve)", started, ["program", "result"])
    table("Files opened for writing or creating", writes, ["call", "path", "flags", "result"])
    table("Files and folders made, removed, renamed or changed", changes, ["call", "path", "result"])
    table("Sockets made", sockets, ["call", "domain", "type", "result"])
    table("Socket addresses used", peers, ["call", "family", "address", "result"])
    return 0


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "run":
        return run(*sys.argv[2:])
    if len(sys.argv) in (3, 4) and sys.argv[1] == "summary":
        return summary(sys.argv[2], sys.argv[3] if len(sys.argv) == 4 else "")
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
