"""The program's web address is one: the page the README clones the source from is the one the
window's address box shows, the metainfo gives software centres as the homepage (with its bug
tracker under it) and the README and the manual page tell their readers the box holds."""

import re
import sys
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

TREE = Path(sys.argv.pop(1) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
APP_ID = "io.github.longcalc.longcalc"


def readme():
    return (TREE / "README.md").read_text(encoding="utf-8")


def cloned_pages():
    """Every page the README's `git clone` lines take the source from, without ".git"."""
    return set(re.findall(r"git clone (https://\S+?)(?:\.git)?(?:\s|$)", readme()))


def memo_text():
    form = ET.parse(TREE / "window" / "calculator" / "form1.ui")
    memo = form.find(".//widget[@name='Memo1']/property[@name='plainText']/string")
    return memo.text if memo is not None else None


def metainfo_url(kind):
    info = ET.parse(TREE / "desktop" / f"{APP_ID}.metainfo.xml")
    url = info.find(f"url[@type='{kind}']")
    return url.text if url is not None else None


def readme_box_address():
    """The address the README's paragraph on the web-address box names."""
    for paragraph in readme().split("\n- "):
        if '"веб-адрес"' in paragraph:
            found = re.search(r"https://\S+?(?=[,.;]?(?:\s|$))", paragraph)
            return found.group(0) if found else None
    return None


def manual_page_address():
    """The address the manual page gives for the address box, kept from hyphenation by \\%."""
    page = (TREE / "desktop" / "longcalc.1").read_text(encoding="utf-8")
    found = re.search(r"^\\%(https://[^\s;,]+)", page, re.MULTILINE)
    return found.group(1) if found else None


# Each row: where the address is, what it holds there, and what it must be, given the page.
PLACES = [
    ("the window's address box, Memo1", memo_text, lambda page: page),
    ("the metainfo's homepage", lambda: metainfo_url("homepage"), lambda page: page),
    ("the metainfo's bug tracker", lambda: metainfo_url("bugtracker"),
     lambda page: page + "/issues"),
    ("the README's words on the address box", readme_box_address, lambda page: page),
    ("the manual page's words on the address box", manual_page_address, lambda page: page),
]


class ProjectPage(unittest.TestCase):
    def test_readme_clones_from_one_page(self):
        self.assertEqual(len(cloned_pages()), 1, cloned_pages())

    def test_every_place_names_the_page(self):
        pages = cloned_pages()
        self.assertTrue(pages, "README.md has no git clone line")
        page = min(pages)
        for name, holds, expected in PLACES:
            with self.subTest(name):
                self.assertEqual(holds(), expected(page))


if __name__ == "__main__":
    unittest.main(verbosity=2)
