#!/usr/bin/env python3
"""Copies UTF-8 text files as Windows text: CR LF line ends and a byte-order mark, by which
Notepad and the installer's licence page know the text is UTF-8 (umlauts, the Ł of Lato's
author).

    windows-text.py <source> <destination> [<source> <destination> ...]
"""

import sys


def main(argv):
    pairs = argv[1:]
    if not pairs or len(pairs) % 2:
        sys.exit(__doc__)
    for source, destination in zip(pairs[::2], pairs[1::2]):
        with open(source, encoding="utf-8") as file:
            text = file.read().replace("\r\n", "\n")
        with open(destination, "w", encoding="utf-8-sig", newline="\r\n") as file:
            file.write(text)


if __name__ == "__main__":
    main(sys.argv)
