"""Words read off a picture with Tesseract, where nothing else can tell what is on show (Wine
offers no accessibility bus; a benchmark must not ask one)."""

import io
import subprocess

from PIL import Image

# Tesseract overlooks ink that touches the picture's edge.
MARGIN = 24


def framed(picture, background=255):
    """`picture` (greyscale) on a margin of `background` all round."""
    frame = Image.new("L", (picture.width + 2 * MARGIN, picture.height + 2 * MARGIN), background)
    frame.paste(picture, (MARGIN, MARGIN))
    return frame


def read_text(picture, layout="6", language="eng", characters=None):
    """What Tesseract reads in `picture` (a Pillow image). `layout` is its page segmentation
    mode: "6" a block of lines, "7" one line, "8" one word, "13" a raw line. `language` is the
    model it knows the words of ("deu" for German words with umlauts); `characters`, when
    given, are all it may see."""
    command = ["tesseract", "stdin", "stdout", "--psm", layout, "-l", language]
    if characters:
        command += ["-c", f"tessedit_char_whitelist={characters}"]
    data = io.BytesIO()
    picture.save(data, format="PNG")
    result = subprocess.run(command, input=data.getvalue(), capture_output=True, check=True)
    return result.stdout.decode("utf-8", "replace")
