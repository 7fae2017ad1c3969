"""The window's layout as form1_layout.txt stores it, at the resolution it was made at."""

import os

DESIGN_DPI = None
BANNER_PIXELS = None
WINDOW = None
# Name: (kind, left, top, width, height), in the table's order.
CONTROLS = {}
# Name: (red, green, blue).
COLOURS = {}
# Resolution: (font pixels, text height).
SCREENS = {}

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "form1_layout.txt"),
          encoding="utf-8") as table:
    for line in table:
        fields = line.split()
        if not fields or fields[0].startswith("#"):
            continue
        row, values = fields[0], fields[1:]
        if row == "design":
            DESIGN_DPI, BANNER_PIXELS = map(int, values)
        elif row == "window":
            WINDOW = tuple(map(int, values))
        elif row == "control":
            CONTROLS[values[0]] = (values[1], *map(int, values[2:]))
        elif row == "colour":
            COLOURS[values[0]] = tuple(map(int, values[1:]))
        elif row == "screen":
            dpi, font_pixels, text_height = map(int, values)
            SCREENS[dpi] = (font_pixels, text_height)
        else:
            raise ValueError(f"form1_layout.txt: unknown row {line!r}")
