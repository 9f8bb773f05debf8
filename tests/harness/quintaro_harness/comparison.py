"""The command line of a benchmark that compares programs on the screen, the first one being
the one measured and the others its yardsticks:

    WATCHER [--<count> N] [--json FILE] NAME=PROGRAM NAME=PROGRAM ...

    command_line(description, count, default, recorded)   the parsed arguments, with
                                                           `programs` as (name, command) pairs"""

import argparse


def command_line(description, count, default, recorded):
    """Parses sys.argv: `count` names the option of how many times to measure (`default`
    times), `recorded` says what --json writes."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument(f"--{count}", type=int, default=default)
    parser.add_argument("--json", help=f"write {recorded} and the summary here")
    parser.add_argument("programs", nargs="+", metavar="NAME=PROGRAM")
    arguments = parser.parse_args()
    arguments.programs = [tuple(item.split("=", 1)) for item in arguments.programs]
    return arguments
