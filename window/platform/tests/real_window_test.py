#!/usr/bin/env python3
"""Starts the calculator on the X display with a window manager that desktop_session.sh made, at
one resolution given in Xft.dpi, and checks,
from outside the program, that its frame and every control are where the layout puts them, and that
the window carries its icon.

Usage: desktop_session.sh --x11-only --xft-dpi DPI real_window_test.py LONGCALC DPI
(LONGCALC: the built program)

The resolution reaches the program as X11 desktops give it, through the Xft.dpi resource. The
frame is read with xwininfo as the window opens. Then the window is made large enough to show every
control without scroll bars, and the controls' edges are read from a screenshot: a framed control's
outline is its outermost ring of pixels, a coloured label is a band of its colour. A label in the
window's own colour shows only its caption, which must start at the label's left edge and stay
inside the label; the empty message line shows nothing.
"""

import os
import re
import signal
import subprocess
import sys
import time

import form1_layout
import ppm

LONGCALC, DPI = sys.argv[1], int(sys.argv[2])
DESKTOP_SH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts",
                          "desktop.sh")

LAYOUT = form1_layout.CONTROLS
WINDOW = form1_layout.WINDOW
DESIGN_DPI, DESIGN_BANNER_PIXELS = form1_layout.DESIGN_DPI, form1_layout.BANNER_PIXELS
DESIGN_FONT_PIXELS, DESIGN_TEXT_HEIGHT = form1_layout.SCREENS[DESIGN_DPI]
# The height of the text "0" in the window font at each size it is drawn in.
TEXT_HEIGHTS = dict(form1_layout.SCREENS.values())
SKY_BLUE = form1_layout.COLOURS["Label5"]
# The client size that shows the whole layout at up to 192 pixels per inch.
LARGE = (1060, 820)
# Outside each edge the screenshot is searched this far for the edge.
REACH = 4
# From 168 pixels per inch Qt scales by 2, and whole logical pixels reach every other device pixel.
SLACK = 0 if DPI < 168 else 1


def nearest(value):
    """Rounds half away from zero, as the program does."""
    return int(value + 0.5)


def expected_places():
    font_pixels = nearest(DESIGN_FONT_PIXELS * DPI / DESIGN_DPI)
    text_height = TEXT_HEIGHTS[font_pixels]
    ratio = text_height / DESIGN_TEXT_HEIGHT
    places = {}
    for name, (kind, x, y, w, h) in LAYOUT.items():
        left, top = nearest(x * ratio), nearest(y * ratio)
        right, bottom = nearest((x + w) * ratio), nearest((y + h) * ratio)
        if kind == "edit":
            # An edit field is as high as its font makes it: 24 pixels where the text is 16.
            bottom = top + text_height + h - DESIGN_TEXT_HEIGHT
        places[name] = (left, top, right, bottom)
    return places, font_pixels, text_height, nearest(DESIGN_BANNER_PIXELS * ratio)


class Screenshot(ppm.Screenshot):
    """The root window, with the edges of what is drawn on it."""

    def outline(self, origin, place, background):
        """The edges of the outline drawn around place: on each side, the first pixel that is not the
        background, searched from REACH pixels outside the expected edge inwards."""
        (ox, oy), (left, top, right, bottom) = origin, place
        middle_y, middle_x = oy + (top + bottom) // 2, ox + (left + right) // 2

        def first(points):
            return next((i for i, (x, y) in points if self.at(x, y) != background), None)

        found_left = first((x - ox, (x, middle_y)) for x in range(ox + left - REACH, ox + right))
        found_right = first((x - ox + 1, (x, middle_y))
                            for x in range(ox + right - 1 + REACH, ox + left, -1))
        found_top = first((y - oy, (middle_x, y)) for y in range(oy + top - REACH, oy + bottom))
        found_bottom = first((y - oy + 1, (middle_x, y))
                             for y in range(oy + bottom - 1 + REACH, oy + top, -1))
        return found_left, found_top, found_right, found_bottom

    def band(self, origin, place, colour, reach):
        """The bounding box of the pixels of one colour around place."""
        (ox, oy), (left, top, right, bottom) = origin, place
        xs, ys = [], []
        for y in range(oy + top - REACH, oy + bottom + reach):
            for x in range(ox + left - REACH, ox + right + reach):
                if self.at(x, y) == colour:
                    xs.append(x - ox)
                    ys.append(y - oy)
        if not xs:
            return None
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1


    def ink(self, origin, region, background):
        """The bounding box of the pixels in region that are not the background."""
        (ox, oy), (left, top, right, bottom) = origin, region
        points = [(x, y) for y in range(top, bottom) for x in range(left, right)
                  if self.at(ox + x, oy + y) != background]
        if not points:
            return None
        return (min(x for x, _ in points), min(y for _, y in points),
                max(x for x, _ in points) + 1, max(y for _, y in points) + 1)


def window_geometry(display, window):
    info = subprocess.run(["xwininfo", "-display", display, "-id", window], check=True,
                          capture_output=True, text=True).stdout
    values = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def frame_of(display, window):
    """The outermost window the window manager put around the program's window."""
    root = subprocess.run(["xwininfo", "-display", display, "-root"], check=True,
                          capture_output=True, text=True).stdout.split("Window id: ")[1].split()[0]
    while True:
        tree = subprocess.run(["xwininfo", "-display", display, "-id", window, "-tree"], check=True,
                              capture_output=True, text=True).stdout
        parent = tree.split("Parent window id: ")[1].split()[0]
        if int(parent, 16) == int(root, 16):
            return window
        window = parent


class Desktop:
    """The X display in DISPLAY, with its window manager and the resolution in Xft.dpi."""

    def __init__(self):
        self.processes = []
        self.display = os.environ["DISPLAY"]
        self.environment = dict(os.environ, QT_QPA_PLATFORM="xcb")
        for variable in ("QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                         "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
                         "WAYLAND_DISPLAY"):
            self.environment.pop(variable, None)

    def settled(self, window):
        """The frame's geometry once it has stood still for half a second, within a minute."""
        last, still, deadline = None, 0, time.monotonic() + 60
        while still < 5:
            if time.monotonic() > deadline:
                sys.exit("the window's frame did not stand still for half a second within 60 s; "
                         f"last at {last}")
            time.sleep(0.1)
            now = window_geometry(self.display, frame_of(self.display, window))
            still = still + 1 if now == last else 0
            last = now
        return last

    def start(self, *arguments):
        """Starts the calculator and returns its window once it is mapped and painted."""
        program = subprocess.Popen([LONGCALC, *arguments], env=self.environment)
        self.processes.append(program)
        # The desktop library's wait, which gives up at once when the program has ended.
        found = subprocess.run(
            ["bash", "-c", 'source "$0" && wait_for_window 120 "$1" && echo "$window"', DESKTOP_SH,
             str(program.pid)], env=self.environment, stdout=subprocess.PIPE, text=True)
        if found.returncode != 0:
            sys.exit("the calculator's window did not appear")
        return program, found.stdout.strip()

    def stop(self, process):
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def close(self):
        # Every process is stopped, even when stopping one fails.
        for process in reversed(self.processes):
            try:
                self.stop(process)
            except OSError as error:
                print(f"stopping {process.args[0]}: {error}", file=sys.stderr)


def main():
    places, font_pixels, text_height, banner_pixels = expected_places()
    failures = []

    def check(what, seen, expected, slack=SLACK):
        ok = seen is not None and all(abs(s - e) <= slack for s, e in zip(seen, expected))
        print(f"{'ok  ' if ok else 'FAIL'} {what}: {seen}, expected {expected}"
              + (f" within {slack}" if slack else ""))
        if not ok:
            failures.append(what)

    def caption_slack(width):
        """Hinting draws a caption at another size up to 2 % wider or narrower; at a scale factor of 2
        Qt lays text out at half the pixel size, where hinting widens it by up to 7 %."""
        return 2 + width * 2 // 100 if SLACK == 0 else width * 7 // 100

    def check_size(name, found, left_top):
        kind, _, _, width, height = LAYOUT[name]
        check(f"{name} left, top", found and found[:2], left_top)
        if not found:
            return
        size = (found[2] - found[0], found[3] - found[1])
        if name == "Label4":
            # The empty message line measures as one space.
            check(f"{name} height", size[1:], (text_height,))
        elif kind == "banner":
            scale = banner_pixels / DESIGN_BANNER_PIXELS
            expected = (nearest(width * scale), nearest(height * scale))
            check(f"{name} width", size[:1], expected[:1], expected[0] * 2 // 100 + SLACK)
            check(f"{name} height", size[1:], expected[1:], expected[1] * 2 // 100 + SLACK)
        else:
            # Labels fit their captions: within 2 pixels of the stored widths where the layout was
            # made, and of those widths grown with the font elsewhere, give or take the 2 % that
            # hinting at another size makes.
            expected = nearest(width * font_pixels / DESIGN_FONT_PIXELS)
            check(f"{name} width", size[:1], (expected,), caption_slack(expected))
            check(f"{name} height", size[1:], (text_height,))

    def check_caption(name, shot, origin, background):
        """A caption on the window's colour: it starts at the label's left edge, within the glyph's
        side bearing, and stays inside the label."""
        left, top, _, _ = places[name]
        width = nearest(LAYOUT[name][3] * font_pixels / DESIGN_FONT_PIXELS)
        # At a scale factor of 2 a label's top and its height each round to a logical pixel.
        label = (left - SLACK, top - SLACK, left + width + caption_slack(width),
                 top + text_height + 2 * SLACK)
        search = (left - REACH, top - REACH, label[2] + REACH, label[3] + REACH)
        found = shot.ink(origin, search, background)
        ok = (found is not None and label[0] <= found[0] <= left + 1 + SLACK and
              found[1] >= label[1] and found[2] <= label[2] and found[3] <= label[3])
        print(f"{'ok  ' if ok else 'FAIL'} {name} caption: drawn at {found}, expected to start "
              f"at x {left} to {left + 1 + SLACK} and to stay within {label}")
        if not ok:
            failures.append(name)

    desktop = Desktop()
    try:
        _, window = desktop.start()
        # The window's own icon, which taskbars show: square, and among its sizes a title bar's,
        # 16 pixels, in device pixels (Qt offers each size at the screen's scale factor). The
        # program sets it once the window has painted its first frame.
        icons, deadline = [], time.monotonic() + 60
        while not icons and time.monotonic() < deadline:
            icon = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON"],
                                  env=desktop.environment, capture_output=True, text=True).stdout
            icons = [(int(width), int(height))
                     for width, height in re.findall(r"Icon \((\d+) x (\d+)\)", icon)]
            if not icons:
                time.sleep(0.1)
        title_bar = 16 * (1 if DPI < 168 else 2)
        ok = (all(width == height for width, height in icons) and
              title_bar in (width for width, _ in icons))
        print(f"{'ok  ' if ok else 'FAIL'} icon sizes: {icons}, expected square ones, one of "
              f"{title_bar}")
        if not ok:
            failures.append("icon")
        # The window manager frames the window and the program fits its outer size to the frame.
        check("frame", desktop.settled(window), WINDOW)

        subprocess.run(["xdotool", "windowsize", window, *map(str, LARGE)], env=desktop.environment,
                       check=True)
        desktop.settled(window)
        client = window_geometry(desktop.display, window)
        check("enlarged client", client[2:], LARGE)
        origin = client[:2]
        shot = Screenshot()
        background = shot.at(origin[0] + 2, origin[1] + 2)
        for name, (kind, *_) in LAYOUT.items():
            place = places[name]
            if kind in ("edit", "button", "memo"):
                check(name, shot.outline(origin, place, background), place)
            elif kind == "banner":
                check_size(name, shot.band(origin, place, SKY_BLUE, REACH + 30), place[:2])
            elif name in ("Label6", "Label7"):
                colour = shot.at(origin[0] + place[0] + 1, origin[1] + place[1] + 1)
                if colour == background:
                    check(f"{name} colour", colour, "not the window's")
                check_size(name, shot.band(origin, place, colour, REACH + 30), place[:2])
            elif name != "Label4":
                check_caption(name, shot, origin, background)
    finally:
        desktop.close()
    if failures:
        sys.exit(f"{len(failures)} checks failed at {DPI} dpi: {', '.join(failures)}")


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    main()
