"""The command line of a benchmark that compares programs on the screen, the first one being
the one measured and the others its yardsticks:

    WATCHER [--<count> N] [--times N] [--json FILE] NAME=PROGRAM NAME=PROGRAM ...

    command_line(description, count, default, recorded, times=False)
        the parsed arguments, with `programs` as (name, command) pairs; with `times`, the
        option --times, how many times the whole comparison runs in a row (once)"""

import argparse


def command_line(description, count, default, recorded, times=False):
    """Parses sys.argv: `count` names the option of how many times to measure (`default`
    times), `recorded` says what --json writes."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument(f"--{count}", type=int, default=default)
    if times:
        parser.add_argument("--times", type=int, default=1,
                            help="run the whole comparison this many times in a row")
    parser.add_argument("--json", help=f"write {recorded} and the summary here")
    parser.add_argument("programs", nargs="+", metavar="NAME=PROGRAM")
    arguments = parser.parse_args()
    arguments.programs = [tuple(item.split("=", 1)) for item in arguments.programs]
    return arguments
