"""The window's parts depend on one another in one direction only (window/README.md): no source of
a part includes a header of a part that it may not use, directly or through the headers uic makes
from a layout. Usage: part_dependencies_test.py WINDOW_DIR"""

import pathlib
import re
import sys
import unittest

# Each part, and the parts its sources may include headers of.
MAY_USE = {
    "platform": set(),
    "accessibility": {"platform"},
    "qt_fault_guard": {"accessibility", "platform"},
    "calculator": {"accessibility", "platform"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
UI_HEADER = re.compile(r"<header>([^<]+)</header>")


def sources(folder):
    """The part's own sources and layouts, not its tests'."""
    return sorted(path for path in folder.iterdir()
                  if path.suffix in (".h", ".cpp", ".ui") and path.is_file())


def included(path):
    pattern = UI_HEADER if path.suffix == ".ui" else INCLUDE
    return pattern.findall(path.read_text(encoding="utf-8"))


class PartDependencies(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.window = pathlib.Path(sys.argv[1])
        cls.owner = {}
        for part in MAY_USE:
            for path in sources(cls.window / part):
                cls.owner[path.name] = part
            # uic makes ui_NAME.h from NAME.ui in the part's build folder.
            for layout in (cls.window / part).glob("*.ui"):
                cls.owner["ui_%s.h" % layout.stem] = part

    def test_every_part_is_there(self):
        for part in MAY_USE:
            with self.subTest(part=part):
                self.assertTrue(sources(self.window / part), "no sources in %s/" % part)

    def test_parts_include_only_the_parts_they_may_use(self):
        for part, may_use in MAY_USE.items():
            for path in sources(self.window / part):
                for header in included(path):
                    used = self.owner.get(header)
                    with self.subTest(file="%s/%s" % (part, path.name), header=header):
                        self.assertTrue(used is None or used == part or used in may_use,
                                        "%s/%s includes %s of %s/" % (part, path.name, header, used))

    def test_the_program_uses_every_part(self):
        used = {self.owner.get(header) for header in included(self.window / "main.cpp")}
        self.assertTrue({"calculator", "qt_fault_guard", "platform"} <= used, used)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
