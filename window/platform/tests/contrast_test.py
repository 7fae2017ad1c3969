"""Contrast of every caption and field text against its own background, measured on the
rendered window (a screenshot of the X display) under one theme.
Usage: contrast_test.py LONGCALC THEME (run inside desktop_session.sh), THEME one of THEMES."""

import os
import sys
import tempfile
import unittest
from collections import Counter

import pyatspi

import form1_layout
from desktop_probe import TOO_LONG_FOR_A_PRODUCT, Calculator, pump, wait_for
from arithmetic_constants import PRODUCT_TOO_LONG
from ppm import Screenshot

PROGRAM = None
THEME = None

# WCAG's least contrast for text of normal size.
LEGIBLE = 4.5

SKY_BLUE = form1_layout.COLOURS["Label5"]
AQUA = form1_layout.COLOURS["Memo1"]
FUSION_TOOLTIP = (255, 255, 220)


def qt6ct_darker(config_home):
    """Fusion with qt6ct's "darker" colour scheme, as qt6ct writes it."""
    os.makedirs(os.path.join(config_home, "qt6ct"))
    with open(os.path.join(config_home, "qt6ct", "qt6ct.conf"), "w", encoding="utf-8") as conf:
        conf.write("[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
                   "custom_palette=true\nstyle=Fusion\n")
    return {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": config_home}


THEMES = {
    "fusion": lambda _: {"QT_QPA_PLATFORMTHEME": "", "QT_STYLE_OVERRIDE": "Fusion"},
    "fusion-dark": qt6ct_darker,
    "adwaita-dark": lambda _: {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"},
}


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def measure(shot, box, inset):
    """The background (the commonest colour) and the text's contrast with it: the pixel that
    stands out most, a glyph's stem."""
    x, y, width, height = box
    pixels = shot.region(x + inset, y + inset, width - 2 * inset, height - 2 * inset)
    background = Counter(pixels).most_common(1)[0][0]
    return background, max(contrast(background, p) for p in pixels)


class ContrastTest(unittest.TestCase):
    def setUp(self):
        config = tempfile.TemporaryDirectory()
        self.addCleanup(config.cleanup)
        self.calc = Calculator(PROGRAM, THEMES[THEME](config.name))
        self.addCleanup(self.calc.close)
        # Every field shows text, and the message line a refusal.
        first, second = TOO_LONG_FOR_A_PRODUCT
        self.calc.type_into("число 1", first)
        self.calc.type_into("число 2", second)
        self.calc.type_into("для заметок", "заметка")
        self.calc.press("умножение")
        wait_for(lambda: [o for o in self.calc.all(pyatspi.ROLE_NOTIFICATION)
                          if o.name == PRODUCT_TOO_LONG], 60, "the refusal")
        pump(0.5)  # painted
        self.shot = Screenshot()

    def boxes(self):
        """Every caption and field on the window: (what, box, inset past the frame)."""
        for role, inset in ((pyatspi.ROLE_LABEL, 0), (pyatspi.ROLE_NOTIFICATION, 0),
                            (pyatspi.ROLE_PUSH_BUTTON, 3),
                            (pyatspi.ROLE_TEXT, 3)):
            for obj in self.calc.all(role):
                yield "%s %r" % (obj.getRoleName(), obj.name), Calculator.extents(obj), inset

    def test_every_text_is_legible_on_its_background(self):
        measured = list(self.boxes())
        # Every control of the layout: the labels, the message line, the buttons and the fields.
        self.assertEqual(len(measured), len(form1_layout.CONTROLS))
        for what, box, inset in measured:
            with self.subTest(control=what):
                background, ratio = measure(self.shot, box, inset)
                print("%s: %s background %s, contrast %.2f" % (THEME, what, background, ratio))
                self.assertGreaterEqual(ratio, LEGIBLE)

    def test_the_theme_reaches_the_window(self):
        # Under a light window every text would pass above, whether the dark theme took or not.
        background = measure(self.shot, Calculator.extents(self.calc.frame), 0)[0]
        print("%s: window background %s" % (THEME, background))
        self.assertEqual(luminance(background) < 0.2, THEME.endswith("-dark"), background)

    def test_fixed_colours_stay(self):
        banner = [o for o in self.calc.all(pyatspi.ROLE_LABEL) if "умножение чисел" in o.name]
        memo = self.calc.field("веб-адрес")
        self.assertEqual(measure(self.shot, Calculator.extents(banner[0]), 0)[0], SKY_BLUE)
        self.assertEqual(measure(self.shot, Calculator.extents(memo), 3)[0], AQUA)
        if THEME == "fusion":
            for name in ("для заметок", "предыдущий результат"):
                label = self.calc.named(name, pyatspi.ROLE_LABEL)
                with self.subTest(label=name):
                    self.assertEqual(measure(self.shot, Calculator.extents(label), 0)[0],
                                     FUSION_TOOLTIP)


if __name__ == "__main__":
    PROGRAM, THEME = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main(verbosity=2)
