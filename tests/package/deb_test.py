#!/usr/bin/python3
"""Builds Quintaro's Debian package from a build tree with cpack and checks it without
installing it: the control fields, the exact list of files with owner and modes, a binary that
is stripped and looks for its libraries where the system keeps them, a changelog of this
version, and that the program unpacked from the package starts from its desktop entry on the
X server named by DISPLAY (with LD_LIBRARY_PATH left as it is) and shows its window.

Usage: deb_test.py CPACK BUILD_DIR OUT_DIR VERSION [CONFIG]"""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

from quintaro_harness.checks import check, summary

HERE = os.path.dirname(os.path.abspath(__file__))
START_FROM_MENU = os.path.join(HERE, "..", "..", "packaging", "start-from-menu.py")

APP_ID = "de.quintaro.Quintaro"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
EXPECTED_FILES = sorted(
    ["usr/bin/quintaro",
     f"usr/share/applications/{APP_ID}.desktop",
     f"usr/share/metainfo/{APP_ID}.metainfo.xml",
     f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
     "usr/share/doc/quintaro/copyright",
     "usr/share/doc/quintaro/changelog.gz",
     "usr/share/man/man1/quintaro.1.gz"]
    + [f"usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES])
EXECUTABLES = {"usr/bin/quintaro"}

# Program -> Debian package, for the message when one is missing.
TOOLS = {"dpkg-deb": "dpkg", "dpkg-shlibdeps": "dpkg-dev", "file": "file",
         "readelf": "binutils"}

def run(*command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed with status {result.returncode}:\n"
                 f"{result.stdout}{result.stderr}")
    return result.stdout


def build_package(cpack, build_dir, out_dir, version, config):
    shutil.rmtree(out_dir, ignore_errors=True)
    command = [cpack, "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"),
               "-B", out_dir]
    if config:
        command += ["-C", config]
    print(run(*command), end="")
    architecture = run("dpkg", "--print-architecture").strip()
    deb = os.path.join(out_dir, f"quintaro_{version}_{architecture}.deb")
    found = sorted(name for name in os.listdir(out_dir) if name.endswith(".deb"))
    check(found == [os.path.basename(deb)], f"cpack made {os.path.basename(deb)} ({found})")
    if not os.path.isfile(deb):
        sys.exit("no package to check")
    return deb, architecture


def qt_library_packages():
    """The packages that hold the Qt libraries the program loads, as this release names them
    (libqt6core6 on Debian 12, libqt6core6t64 on Debian 13)."""
    packages = []
    for library in ("libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6"):
        owners = run("dpkg-query", "--search", f"*/{library}").splitlines()
        packages.append(owners[0].split(":", 1)[0])
    return packages


def check_control(deb, version, architecture):
    fields = {}
    for name in ("Package", "Version", "Architecture", "Section", "Maintainer", "Depends"):
        fields[name] = run("dpkg-deb", "--field", deb, name).strip()
    check(fields["Package"] == "quintaro", f"Package: {fields['Package']}")
    check(fields["Version"] == version, f"Version: {fields['Version']}")
    check(fields["Architecture"] == architecture, f"Architecture: {fields['Architecture']}")
    check(fields["Section"] == "education", f"Section: {fields['Section']}")
    check(fields["Maintainer"] == "Quintaro <quintaro@quintaro.de>",
          f"Maintainer: {fields['Maintainer']}")

    depends = fields["Depends"]
    names = [re.split(r"[\s(]", item.strip(), maxsplit=1)[0] for item in depends.split(",")]
    print(f"     Depends: {depends}")
    for needed in ("fonts-lato", "qt6-translations-l10n", *qt_library_packages()):
        check(needed in names, f"Depends names {needed}")
    recommends = run("dpkg-deb", "--field", deb, "Recommends").strip()
    check(recommends == "qt6-wayland", f"Recommends: {recommends} (native on Wayland)")
    development = [name for name in names if name.endswith("-dev")]
    check(development == [], f"Depends names no development package ({development})")
    description = run("dpkg-deb", "--field", deb, "Description")
    check("Rechentrainer" in description and "arithmetic" in description,
          "the description is in German and English")


def check_contents(deb):
    listing = run("dpkg-deb", "--contents", deb).splitlines()
    files, wrong = [], []
    for line in listing:
        mode, owner, _size, _date, _time, path = line.split(None, 5)
        path = path.removeprefix("./")
        if owner != "root/root":
            wrong.append(f"{path} owned by {owner}")
        if mode.startswith("d"):
            if mode != "drwxr-xr-x":
                wrong.append(f"{path}/ has mode {mode}")
            if path and not path.startswith("usr/"):
                wrong.append(f"{path}/ is outside /usr")
            continue
        files.append(path)
        expected_mode = "-rwxr-xr-x" if path in EXECUTABLES else "-rw-r--r--"
        if mode != expected_mode:
            wrong.append(f"{path} has mode {mode}, not {expected_mode}")
    files.sort()
    extra = sorted(set(files) - set(EXPECTED_FILES))
    missing = sorted(set(EXPECTED_FILES) - set(files))
    check(not extra and not missing,
          f"the package holds exactly the program's {len(EXPECTED_FILES)} files "
          f"(extra: {extra}, missing: {missing})")
    check(wrong == [], f"owner root/root, directories 0755, files 0644, program 0755 ({wrong})")


def check_unpacked(root, version):
    program = os.path.join(root, "usr", "bin", "quintaro")
    dynamic = run("readelf", "--dynamic", program)
    search_paths = [line for line in dynamic.splitlines() if "RPATH" in line or "RUNPATH" in line]
    check(search_paths == [], f"the program names no library search path of its own "
                              f"({search_paths})")
    sections = run("readelf", "--section-headers", "--wide", program)
    debug = sorted(set(re.findall(r"\] (\.debug_\w+|\.symtab)\s", sections)))
    check(debug == [], f"the program is stripped ({debug})")

    with gzip.open(os.path.join(root, "usr/share/doc/quintaro/changelog.gz"), "rt") as log:
        first = log.readline()
    check(first.startswith(f"quintaro ({version})"),
          f"the changelog starts with this version ({first.strip()})")


def start_from_menu(root):
    desktop_file = os.path.join(root, "usr/share/applications", f"{APP_ID}.desktop")
    result = subprocess.run([sys.executable, START_FROM_MENU, "--root", root, desktop_file],
                            env=dict(os.environ))
    check(result.returncode == 0,
          "the unpacked program starts from its desktop entry, shows its window and closes")


def main():
    cpack, build_dir, out_dir, version = sys.argv[1:5]
    config = sys.argv[5] if len(sys.argv) > 5 else ""
    missing = [f"{tool} (package {package})" for tool, package in TOOLS.items()
               if shutil.which(tool) is None]
    if missing:
        sys.exit("Not installed: " + ", ".join(missing) + "; scripts/install-deps.sh installs "
                 "them.")

    deb, architecture = build_package(cpack, build_dir, out_dir, version, config)
    check_control(deb, version, architecture)
    check_contents(deb)
    with tempfile.TemporaryDirectory() as root:
        run("dpkg-deb", "--extract", deb, root)
        check_unpacked(root, version)
        start_from_menu(root)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
