#!/usr/bin/env python3
"""Writes the Windows icon file from the rendered PNG icons.

    make-ico.py <output.ico> <png> ...     one square PNG of every size in sizes.txt

The icon holds, in this order: the sizes up to 64 pixels with 256 colours and a transparency
mask, for displays and remote sessions of few colours, largest first; then every size with
32-bit colour and alpha, largest first, 256 stored as PNG. The resource compiler keeps the
order, and the shell picks the best fit by size and colour depth.

Needs Pillow (Debian: python3-pil) for reading the PNG files and for the 256-colour palettes.
"""

import io
import struct
import sys

from PIL import Image

# The largest picture that also comes in 256 colours.
LARGEST_PALETTE_SIZE = 64
# Below half opacity a pixel of a 256-colour picture is left to the mask: such a picture
# has no partial transparency.
MASK_THRESHOLD = 128


def row_stride(bits_per_row):
    """Rows of a Windows bitmap are padded to whole 32-bit words."""
    return (bits_per_row + 31) // 32 * 4


def and_mask(image):
    """The 1-bit mask of transparent pixels, bottom row first, as Windows stores it."""
    width, height = image.size
    alpha = image.getchannel("A").load()
    stride = row_stride(width)
    rows = []
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            if alpha[x, y] < MASK_THRESHOLD:
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    return b"".join(rows)


def bitmap_header(width, height, bit_count, image_size, colours_used):
    # BITMAPINFOHEADER; an icon's height counts the colour picture and the mask together.
    return struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, bit_count, 0, image_size,
                       0, 0, colours_used, 0)


def palette_picture(image):
    """A 256-colour picture: palette, 8-bit pixels and mask. The mask's pixels are black in the
    colour picture (palette entry 255), so that they leave the screen as it is."""
    width, height = image.size
    transparent_index = 255
    opaque = Image.new("RGB", image.size, (0, 0, 0))
    opaque.paste(image.convert("RGB"), mask=image.getchannel("A").point(
        lambda a: 255 if a >= MASK_THRESHOLD else 0))
    quantised = opaque.quantize(colors=255, method=Image.Quantize.MEDIANCUT,
                                dither=Image.Dither.NONE)
    palette = quantised.getpalette()[: 3 * 255]
    palette += [0] * (3 * 256 - len(palette))
    pixels = quantised.load()
    alpha = image.getchannel("A").load()
    stride = row_stride(8 * width)
    rows = []
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            row[x] = pixels[x, y] if alpha[x, y] >= MASK_THRESHOLD else transparent_index
        rows.append(bytes(row))
    colours = b"".join(struct.pack("<BBBB", palette[3 * i + 2], palette[3 * i + 1],
                                   palette[3 * i], 0) for i in range(256))
    body = b"".join(rows) + and_mask(image)
    return bitmap_header(width, height, 8, len(body), 256) + colours + body


def true_colour_picture(image):
    """A 32-bit picture with alpha (BGRA, bottom row first) and the mask older systems read."""
    width, height = image.size
    pixels = image.load()
    rows = []
    for y in reversed(range(height)):
        rows.append(b"".join(struct.pack("<BBBB", b, g, r, a)
                             for r, g, b, a in (pixels[x, y] for x in range(width))))
    body = b"".join(rows) + and_mask(image)
    return bitmap_header(width, height, 32, len(body), 0) + body


def png_picture(image):
    data = io.BytesIO()
    image.save(data, format="PNG", optimize=True)
    return data.getvalue()


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    output = argv[1]
    images = {}
    for path in argv[2:]:
        image = Image.open(path).convert("RGBA")
        if image.width != image.height:
            sys.exit(f"{path} is not square")
        images[image.width] = image
    if not images or max(images) > 256:
        sys.exit("make-ico.py: needs PNG files of 256 pixels or less")
    sizes = sorted(images, reverse=True)

    pictures = [(size, 8, palette_picture(images[size])) for size in sizes
                if size <= LARGEST_PALETTE_SIZE]
    for size in sizes:
        data = png_picture(images[size]) if size == 256 else true_colour_picture(images[size])
        pictures.append((size, 32, data))

    # ICONDIR, then one ICONDIRENTRY a picture, then the pictures themselves.
    offset = 6 + 16 * len(pictures)
    directory = struct.pack("<HHH", 0, 1, len(pictures))
    for size, bit_count, data in pictures:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bit_count,
                                 len(data), offset)
        offset += len(data)
    with open(output, "wb") as file:
        file.write(directory)
        for _, _, data in pictures:
            file.write(data)


if __name__ == "__main__":
    main(sys.argv)
