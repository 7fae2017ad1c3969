#!/usr/bin/env python3
"""Starts the calculator on a virtual X display with a window manager at one resolution and checks,
from outside the program, that its frame and every control are where the layout puts them, and that
the window carries its icon.

Usage: real_window_test.py LONGCALC DPI   (LONGCALC: the built program)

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
import tempfile
import time

LONGCALC, DPI = sys.argv[1], int(sys.argv[2])

# The layout at 120 pixels per inch: kind, left, top, width, height. A label's size is its caption's.
LAYOUT = {
    "Edit1": ("edit", 56, 96, 233, 24),
    "Edit2": ("edit", 56, 160, 233, 24),
    "Edit3": ("edit", 384, 96, 233, 24),
    "Button1": ("button", 56, 216, 105, 25),
    "Button2": ("button", 56, 264, 105, 25),
    "Edit4": ("edit", 392, 392, 241, 24),
    "Edit5": ("edit", 392, 320, 233, 24),
    "Button3": ("button", 56, 304, 105, 25),
    "Memo1": ("memo", 56, 392, 121, 25),
    "Label1": ("label", 56, 72, 49, 16),
    "Label2": ("label", 56, 136, 49, 16),
    "Label3": ("label", 384, 72, 69, 16),
    "Label4": ("label", 384, 160, 1, 17),
    "Label5": ("banner", 48, 16, 572, 37),
    "Label6": ("label", 392, 360, 81, 16),
    "Label7": ("label", 392, 296, 154, 16),
}
WINDOW = (192, 161, 696, 480)
DESIGN_DPI, DESIGN_FONT_PIXELS, DESIGN_TEXT_HEIGHT, DESIGN_BANNER_PIXELS = 120, 13, 16, 33
# The height of the text "0" in the window font, DejaVu Sans Condensed, at each size it is drawn in.
TEXT_HEIGHTS = {10: 12, 13: 16, 16: 19, 21: 25}
SKY_BLUE = (166, 202, 240)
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


class Screenshot:
    """The root window as RGB pixels, read from a binary PPM."""

    def __init__(self, display):
        data = subprocess.run(["import", "-display", display, "-window", "root", "-depth", "8",
                               "ppm:-"], check=True, capture_output=True).stdout
        fields, offset = [], 0
        while len(fields) < 4:
            while data[offset:offset + 1].isspace():
                offset += 1
            end = offset
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[offset:end])
            offset = end
        assert fields[0] == b"P6" and fields[3] == b"255", fields
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[offset + 1:]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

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
    """Xvfb on a display it chooses itself, the resolution in Xft.dpi, and openbox."""

    def __init__(self):
        self.processes = []
        read_end, write_end = os.pipe()
        self.processes.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=[write_end], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
        os.close(write_end)
        with os.fdopen(read_end) as display_number:
            self.display = ":" + display_number.readline().strip()
        self.environment = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        for variable in ("QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                         "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
                         "WAYLAND_DISPLAY"):
            self.environment.pop(variable, None)
        # Xvfb keeps the resource while it does not reset: -noreset above.
        subprocess.run(["xrdb", "-nocpp", "-merge"], input=f"Xft.dpi: {DPI}\n", text=True,
                       env=self.environment, check=True)
        self.processes.append(subprocess.Popen(["openbox"], env=self.environment,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        self.wait_for(lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.environment,
            capture_output=True).stdout, "openbox")

    @staticmethod
    def wait_for(condition, what, seconds=120):
        """Waits generously for what a busy machine may be slow to start, and not a moment more."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            result = condition()
            if result:
                return result
            time.sleep(0.05)
        sys.exit(f"waited {seconds}s for {what}, in vain")

    def settled(self, window):
        """The frame's geometry once it has stood still for half a second."""
        last, still = None, 0
        while still < 5:
            time.sleep(0.1)
            now = window_geometry(self.display, frame_of(self.display, window))
            still = still + 1 if now == last else 0
            last = now
        return last

    def start(self, *arguments):
        """Starts the calculator and returns its window once it is mapped and painted."""
        program = subprocess.Popen([LONGCALC, *arguments], env=self.environment)
        self.processes.append(program)
        window = self.wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(program.pid), "--name", "^Form1$"],
            env=self.environment, capture_output=True, text=True).stdout.split()[:1],
            "the calculator's window")[0]
        return program, window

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
        # 16 pixels, in device pixels (Qt offers each size at the screen's scale factor).
        icon = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON"], env=desktop.environment,
                              capture_output=True, text=True).stdout
        icons = [(int(width), int(height))
                 for width, height in re.findall(r"Icon \((\d+) x (\d+)\)", icon)]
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
        shot = Screenshot(desktop.display)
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
