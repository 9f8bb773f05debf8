#!/usr/bin/python3
"""Reads Quintaro.exe as Windows would, without running it: a 64-bit windowed program that
needs no DLL but Windows' own, with the icon group MAINICON holding the pictures of the icon
file, the version information of the build's version, the manifest and the Lato font inside.

Usage: check_exe.py QUINTARO_EXE VERSION ICON   (needs wrestool, Debian: icoutils, and MinGW's
objdump)"""

import struct
import subprocess
import sys

from quintaro_harness.checks import check, summary
from quintaro_harness.pictures import ico_pictures

# DLLs that come with every Windows; anything else would have to lie beside the program.
SYSTEM_DLLS = {"advapi32.dll", "comdlg32.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll",
               "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
               "msvcrt.dll", "netapi32.dll", "ole32.dll", "oleaut32.dll", "setupapi.dll",
               "shell32.dll", "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll",
               "version.dll", "winmm.dll", "ws2_32.dll", "wtsapi32.dll", "mpr.dll",
               "authz.dll", "dwmapi.dll", "shcore.dll", "crypt32.dll", "bcrypt.dll",
               "ntdll.dll", "secur32.dll", "iphlpapi.dll", "winspool.drv", "comctl32.dll",
               "uiautomationcore.dll", "d2d1.dll", "opengl32.dll"}


def resource(exe, kind, name):
    result = subprocess.run(["wrestool", "-x", "-R", f"--type={kind}", f"--name={name}", exe],
                            stdout=subprocess.PIPE, check=False)
    return result.stdout


def icon_pictures(path):
    """The pictures of an icon file in their order: (bits a pixel, size)."""
    return [(bits, width) for bits, width, _, _, _ in ico_pictures(path)]


def main():
    exe, version, icon = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(exe, "rb") as file:
        data = file.read()

    pe = struct.unpack_from("<I", data, 0x3C)[0]
    machine = struct.unpack_from("<H", data, pe + 4)[0]
    optional = pe + 24
    magic, = struct.unpack_from("<H", data, optional)
    subsystem, = struct.unpack_from("<H", data, optional + 68)
    check(data[pe:pe + 4] == b"PE\0\0" and machine == 0x8664 and magic == 0x20B,
          f"a 64-bit x86-64 program (machine {machine:#x}, optional header {magic:#x})")
    check(subsystem == 2, f"a windowed program without a console (subsystem {subsystem})")

    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], stdout=subprocess.PIPE,
                          text=True, check=True).stdout
    dlls = sorted({line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
                   if "DLL Name:" in line})
    foreign = [dll for dll in dlls if dll not in SYSTEM_DLLS and not dll.startswith("api-ms-")]
    check(dlls != [] and foreign == [], f"needs only Windows' own DLLs ({dlls})")

    group = resource(exe, 14, "+MAINICON")
    pictures = []
    if len(group) >= 6:
        count = struct.unpack_from("<H", group, 4)[0]
        for index in range(count):
            width, _, _, _, _, bits = struct.unpack_from("<BBBBHH", group, 6 + 14 * index)
            pictures.append((bits, width or 256))
    in_file = icon_pictures(icon)
    check(pictures == in_file and len(pictures) > 0,
          f"icon group MAINICON: {pictures}, the icon file: {in_file}")

    info = resource(exe, 16, "1")
    fixed = info.find(struct.pack("<I", 0xFEEF04BD))
    numbers = [int(part) for part in version.split(".")]
    expected_fixed = struct.pack("<IIII", numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3],
                                 numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3])
    check(fixed >= 0 and info[fixed + 8:fixed + 24] == expected_fixed,
          f"version block: file and product version {version}")
    for key, value in (("FileDescription", "Quintaro"), ("FileVersion", version),
                       ("ProductName", "Quintaro"), ("ProductVersion", version)):
        check((key + "\0").encode("utf-16-le") in info
              and (value + "\0").encode("utf-16-le") in info, f"version string {key} = {value}")

    manifest = resource(exe, 24, "1").decode("utf-8", "replace")
    for part in ("PerMonitorV2", "true/pm", 'level="asInvoker"', "Microsoft.Windows.Common-Controls"):
        check(part in manifest, f"the manifest has {part}")

    for font in ("Lato-Regular.ttf", "Lato-Bold.ttf"):
        check(font.encode("utf-16-be") in data, f"the Qt resources hold {font}")

    return summary()


if __name__ == "__main__":
    sys.exit(main())
