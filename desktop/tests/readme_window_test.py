"""What the README and the manual page say of the window is what the form,
window/calculator/form1.ui, builds: the window's title, where Tab goes from the second number, and
the screen readers' name of the address box. The form's tab order is the window's
(window/calculator/tests/form1_test.cpp checks it in the running window)."""

import re
import sys
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

TREE = Path(sys.argv.pop(1) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
FORM = ET.parse(TREE / "window" / "calculator" / "form1.ui")


def text(path):
    return (TREE / path).read_text(encoding="utf-8")


def found(pattern, path):
    """The groups of the first match of pattern in the file, its lines joined, or None."""
    match = re.search(pattern, re.sub(r"\s*\n\s*", " ", text(path)))
    return match.groups() if match else None


def form_title():
    return FORM.find("./widget/property[@name='windowTitle']/string").text


def caption(name):
    """What a user reads as a control's name: a button's text, or the text of a field's label."""
    widget = FORM.find(f".//widget[@name='{name}']")
    own = widget.find("./property[@name='text']/string")
    if widget.get("class") == "QPushButton" and own is not None:
        return own.text
    for label in FORM.iter("widget"):
        buddy = label.find("./property[@name='buddy']/cstring")
        if buddy is not None and buddy.text == name:
            return label.find("./property[@name='text']/string").text
    return None


def tabs_after(field_caption, count):
    """The captions of the controls that Tab reaches from the field with that caption, in order."""
    order = [stop.text for stop in FORM.iter("tabstop")]
    start = next(i for i, name in enumerate(order) if caption(name) == field_caption)
    return [caption(order[(start + step) % len(order)]) for step in range(1, count + 1)]


def accessible_name(name):
    prop = FORM.find(f".//widget[@name='{name}']/property[@name='accessibleName']/string")
    return prop.text if prop is not None else None


README_TABS = (r'From "([^"]+)" the first Tab goes to the result field, "([^"]+)", the second to '
               r'"([^"]+)" and the third to "([^"]+)"')

# Each row: what is said, where, and what the form makes of it (None where it is not said).
ROWS = [
    ("the README's window title",
     lambda: found(r'The window is titled "([^"]+)"', "README.md"), lambda said: [form_title()]),
    ("the manual page's window title",
     lambda: found(r"titled \\\(lq([^\\]+)\\\(rq", "desktop/longcalc.1"),
     lambda said: [form_title()]),
    ("the README's Tab order from the second number",
     lambda: found(README_TABS, "README.md"), lambda said: [said[0]] + tabs_after(said[0], 3)),
    ("the README's name of the address box",
     lambda: found(r'The small box at the bottom left, which screen readers call "([^"]+)"',
                   "README.md"),
     lambda said: [accessible_name("Memo1")]),
]


class ReadmeWindow(unittest.TestCase):
    def test_words_match_the_form(self):
        for name, said, built in ROWS:
            with self.subTest(name):
                words = said()
                self.assertIsNotNone(words, f"{name}: not said")
                self.assertEqual(list(words), built(words))


if __name__ == "__main__":
    unittest.main(verbosity=2)
