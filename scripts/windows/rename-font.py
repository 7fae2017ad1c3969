"""Copies fonts under the family name "Microsoft Sans Serif".

rename-font.py FONT... DIRECTORY writes each FONT into DIRECTORY as that family, its style kept,
in a file named after its new full name (MicrosoftSansSerif.ttf, MicrosoftSansSerifBold.ttf).
"""
import os
import sys

from fontTools.ttLib import TTFont

FAMILY = "Microsoft Sans Serif"


def rename(path, directory):
    font = TTFont(path)
    names = font["name"]
    style = names.getDebugName(2)
    full = FAMILY if style == "Book" else f"{FAMILY} {style}"
    # The typographic family and subfamily would name the old family again.
    for name_id in (16, 17):
        names.removeNames(nameID=name_id)
    for name_id, text in ((1, FAMILY), (3, full), (4, full), (6, full.replace(" ", ""))):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    font.save(os.path.join(directory, full.replace(" ", "") + ".ttf"))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: rename-font.py FONT... DIRECTORY")
    for font_path in sys.argv[1:-1]:
        rename(font_path, sys.argv[-1])
