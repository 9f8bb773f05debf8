#!/usr/bin/env python3
"""Writes the notices of the third-party code inside Quintaro.exe's static Qt: for every
component named in the Qt source's qt_attribution.json files of the given folders, its
name, version, copyright, licence and the licence text.

    qt-notices.py <qt source> <output> <folder>...

The folders are those of the code that the Windows build of Qt compiles (see
scripts/windows/build-qt.sh); a component that is switched off there is left out by name.
"""

import json
import os
import sys

# Components of the folders below that the Windows build does not compile.
LEFT_OUT = {"freetype", "libjpeg", "md4c", "forkfd", "pixman", "wintab", "vulkan",
            "VulkanMemoryAllocator", "xcb", "libpsl"}


def components(path):
    with open(path, encoding="utf-8") as file:
        data = json.loads(file.read(), strict=False)
    return data if isinstance(data, list) else [data]


def main(argv):
    source, output, folders = argv[1], argv[2], argv[3:]
    parts = []
    for folder in folders:
        attribution = os.path.join(source, folder, "qt_attribution.json")
        for component in components(attribution):
            if component.get("Id") in LEFT_OUT:
                continue
            text = [component.get("Name", component.get("Id", "?"))]
            for key, label in (("Version", "Version"), ("Copyright", "Copyright"),
                               ("License", "Lizenz"), ("Homepage", "Homepage")):
                if component.get(key):
                    text.append(f"{label}: {component[key]}")
            licence_files = component.get("LicenseFiles") or [component.get("LicenseFile")]
            for licence in filter(None, licence_files):
                with open(os.path.join(source, folder, licence), encoding="utf-8",
                          errors="replace") as file:
                    text.append("\n" + file.read().strip())
            parts.append("\n".join(text))
    rule = "\n\n" + "=" * 78 + "\n\n"
    with open(output, "w", encoding="utf-8-sig", newline="\r\n") as file:
        file.write("Drittkomponenten in Qt (Third-party components inside Qt)\n")
        file.write(rule + rule.join(parts) + "\n")


if __name__ == "__main__":
    main(sys.argv)
