"""Pictures through Pillow: the X server's pixels as a picture, a picture saved or read as
PNG, the pixels of one colour counted, and the checks of the icon files (PNG and ICO).

    from_x_image(width, height, bgrx)   a picture of the X server's 32-bit pixels
    save(picture, path), read(path)     PNG files
    count_colour(picture, rgb, box)     how many pixels show exactly that colour
    png_size(path), ico_pictures(path)  what an icon file holds

As a command, the checks of the icon files (each exits non-zero naming what is wrong):
    python3 -m quintaro_harness.pictures png-size FILE SIZE
    python3 -m quintaro_harness.pictures ico FILE BITS:SIZE,BITS:SIZE,..."""

import io
import struct
import sys

from PIL import BmpImagePlugin, Image


def from_x_image(width, height, bgrx):
    """A picture (RGB) of 32-bit BGRX pixels, the X server's ZPixmap at depth 24."""
    return Image.frombytes("RGB", (width, height), bytes(bgrx), "raw", "BGRX")


def save(picture, path):
    picture.save(path, "PNG")


def read(path):
    with Image.open(path) as picture:
        return picture.convert("RGB")


def count_colour(picture, rgb, box=None):
    """How many pixels of `picture` (of `box` in it: left, top, right, bottom) are `rgb`."""
    if box is not None:
        picture = picture.crop(box)
    colours = picture.convert("RGB").getcolors(maxcolors=picture.width * picture.height)
    return sum(count for count, colour in colours if colour == tuple(rgb))


def png_size(path):
    """The size of the PNG picture in `path`; ValueError when it is no PNG file."""
    with Image.open(path) as picture:
        if picture.format != "PNG":
            raise ValueError(f"{path} is not a PNG file but {picture.format}")
        return picture.size


# The raw layouts of a Windows bitmap as Pillow reads them, and their bits a pixel.
_BITMAP_BITS = {"P": 8, "BGRX": 32, "BGRA": 32, "BGR": 24}


def _ico_directory(data):
    """The entries of an icon file's directory as the format lays it out: a 6-byte head
    (reserved 0, type 1, count), then 16 bytes an entry: width and height (0 for 256), colours,
    reserved, planes, bits a pixel, the picture's size and offset in bytes."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1:
        raise ValueError("the file does not start with an icon directory")
    for index in range(count):
        width, height, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data,
                                                                        6 + 16 * index)
        yield width or 256, height or 256, bits, data[offset:offset + size]


def ico_pictures(path):
    """The pictures of a Windows icon file in the order of its directory: (bits a pixel,
    width, height, stored as PNG, faults) each. A picture stored as a bitmap must have a
    40-byte header, twice its height (colours and mask), the bits of its entry, a palette of
    256 colours at 8 bits, and the size that colours, palette and mask take."""
    with open(path, "rb") as file:
        data = file.read()
    with Image.open(io.BytesIO(data)) as icon:  # a common reader takes it for an icon file
        if icon.format != "ICO":
            raise ValueError(f"{path} is not an icon file but {icon.format}")
    pictures = []
    for width, height, bits, picture in _ico_directory(data):
        faults = []
        is_png = picture.startswith(b"\x89PNG\r\n\x1a\n")
        if is_png:
            with Image.open(io.BytesIO(picture)) as frame:
                if frame.size != (width, height) or frame.mode != "RGBA":
                    faults.append(f"PNG of {frame.size}, mode {frame.mode} (not 8-bit RGBA)")
        else:
            bitmap = BmpImagePlugin.DibImageFile(io.BytesIO(picture))
            _, _, start, (raw_mode, *_) = bitmap.tile[0]
            palette = 1024 if bits == 8 else 0
            if bitmap.size != (width, 2 * height) or _BITMAP_BITS.get(raw_mode) != bits \
                    or start != 40 + palette:
                faults.append(f"bitmap of {bitmap.size[0]}x{bitmap.size[1]}/2, "
                              f"{_BITMAP_BITS.get(raw_mode, raw_mode)} bits, colours from byte "
                              f"{start} (not after a 40-byte header and {palette} of palette)")
            colour_row = (width * bits + 31) // 32 * 4
            mask_row = (width + 31) // 32 * 4
            expected = 40 + palette + height * (colour_row + mask_row)
            if len(picture) != expected:
                faults.append(f"{len(picture)} bytes, not the {expected} of colours, palette "
                              "and mask")
        pictures.append((bits, width, height, is_png, faults))
    return pictures


def check_ico(path, expected):
    """The faults of the icon file against `expected`, a list of (bits, size): square pictures
    of these sizes and bits in this order, the 256-pixel one stored as PNG, the others as
    bitmaps with their transparency mask."""
    faults = []
    found = []
    for index, (bits, width, height, is_png, own) in enumerate(ico_pictures(path), 1):
        found.append((bits, width))
        faults += [f"picture {index}: {fault}" for fault in own]
        if width != height:
            faults.append(f"picture {index} is {width}x{height}, not square")
        if width == 256 and not is_png:
            faults.append(f"picture {index}: the 256-pixel picture is not stored as PNG")
        elif width != 256 and is_png:
            faults.append(f"picture {index}: a {width}-pixel picture stored as PNG has no mask "
                          "for older systems")
    if found != expected:
        faults.append(f"holds the pictures {_listed(found)}, expected {_listed(expected)} "
                      "(bits:size)")
    return found, faults


def _listed(pictures):
    return "'" + ",".join(f"{bits}:{size}" for bits, size in pictures) + "'"


def main(argv):
    try:
        return _command(argv)
    except (OSError, ValueError) as error:  # no such file, or not a picture of that kind
        sys.exit(str(error))


def _command(argv):
    if len(argv) == 4 and argv[1] == "png-size":
        path, size = argv[2], int(argv[3])
        width, height = png_size(path)
        if (width, height) != (size, size):
            sys.exit(f"{path} is {width}x{height} pixels, its folder says {size}x{size}")
        print(f"{path}: {width}x{height}")
        return 0
    if len(argv) == 4 and argv[1] == "ico":
        path = argv[2]
        expected = [tuple(int(n) for n in item.split(":")) for item in argv[3].split(",")]
        found, faults = check_ico(path, expected)
        if faults:
            sys.exit(f"{path}:\n  " + "\n  ".join(faults))
        print(f"{path}: {_listed(found)}")
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
