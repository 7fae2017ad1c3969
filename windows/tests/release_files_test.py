#!/usr/bin/env python3
"""Checks what the Windows packages tell a user about themselves, read from outside as Explorer
and a reader of the folder's texts see it: the installer's version resource against
longcalc.exe's, the project's address in README.txt and THIRD-PARTY.txt, and THIRD-PARTY.txt's
account of the libraries inside the Qt DLLs (each version as the shipped DLL or Qt's installed
headers of it say), of FreeType's credit line and of the options Qt was built with.

Usage: release_files_test.py BUILD_DIR VERSION QT_PREFIX HOMEPAGE
"""
import re
import shlex
import subprocess
import sys
import zipfile
from pathlib import Path

SCRIPTS = Path(__file__).resolve().parents[2] / "scripts" / "windows"


def version_fields(data: bytes, name: str, scratch: Path) -> dict:
    scratch.write_bytes(data)
    run = subprocess.run(
        ["/usr/bin/python3", str(SCRIPTS / "version-info.py"), str(scratch)],
        capture_output=True, text=True)
    if run.returncode != 0:
        # No resource, or none that reads: no fields, which the cases below report.
        print(f"{name}: {run.stderr.strip()}")
        return {}
    fields = {}
    for line in run.stdout.splitlines():
        key, _, value = line.partition(": ")
        # The string table's code page aside: the language and the names are what Explorer shows.
        fields[re.sub(r"^([0-9A-F]{4})[0-9A-F]{4}/", r"\1/", key)] = value
    return fields


def flat(text: str) -> str:
    return " ".join(text.split())


def header_define(path: Path, name: str) -> str:
    match = re.search(rf"^#define\s+{name}\s+(\S+)", path.read_text(), re.M)
    if not match:
        raise AssertionError(f"{path} defines no {name}")
    return match.group(1).strip('"')


def main() -> int:
    build_dir, version, qt_prefix, homepage = sys.argv[1:5]
    build_dir, qt_prefix = Path(build_dir), Path(qt_prefix)
    scratch = build_dir / "release-files-test.exe"
    folder = f"longcalc-{version}-win64"
    setup_name = f"longcalc-{version}-setup.exe"
    with zipfile.ZipFile(build_dir / f"{folder}.zip") as package:
        member = lambda name: package.read(f"{folder}/{name}")  # noqa: E731
        program = version_fields(member("longcalc.exe"), "longcalc.exe", scratch)
        readme = member("README.txt").decode("utf-8-sig")
        third_party = flat(member("THIRD-PARTY.txt").decode("utf-8-sig"))
        core, gui = member("Qt6Core.dll"), member("Qt6Gui.dll")
    installer = version_fields((build_dir / setup_name).read_bytes(), setup_name, scratch)
    scratch.unlink()
    environment = dict(
        line.split("=", 1) for line in (build_dir / "dependencies.env").read_text().splitlines())
    # dependencies.env holds shell words (printf %q) of the options joined by spaces.
    qt_options = shlex.split(" ".join(shlex.split(environment["qt_options"])))

    def dll_version(data: bytes, pattern: bytes) -> str:
        match = re.search(pattern, data)
        if not match:
            raise AssertionError(f"no version {pattern!r} in the DLL")
        return match.group(1).decode()

    freetype_h = qt_prefix / "include/QtFreetype/freetype/freetype.h"
    bundled = {
        # name in THIRD-PARTY.txt: the version the shipped code itself says it is
        "Data Compression Library (zlib)": dll_version(core, rb"deflate ([0-9.]+) Copyright"),
        "PCRE2": dll_version(core, rb"\0(10\.[0-9]+) [0-9]{4}-[0-9]{2}-[0-9]{2}\0"),
        "LibPNG": dll_version(gui, rb"libpng version ([0-9.]+)"),
        "Freetype 2": ".".join(header_define(freetype_h, f"FREETYPE_{part}")
                               for part in ("MAJOR", "MINOR", "PATCH")),
        # hb_version_string()'s text, which the compiler puts beside HarfBuzz's other strings;
        # Qt installs no header of HarfBuzz's version.
        "HarfBuzz-NG": dll_version(gui, rb"(?s)HB_OPTIONS\0.{0,80}?\0([0-9]+\.[0-9]+\.[0-9]+)\0"),
    }
    licence_of = {"Data Compression Library (zlib)": "Zlib", "PCRE2": "BSD-3-Clause",
                  "LibPNG": "Libpng", "Freetype 2": "FTL", "HarfBuzz-NG": "MIT"}

    def same_as_program(field):
        return lambda: (installer.get(field), program.get(field))

    cases = [
        # (name, check returning (seen, expected))
        ("installer has a version resource", lambda: ("FILEVERSION" in installer, True)),
        ("installer carries longcalc.exe's fields",
         lambda: (sorted(installer), sorted(program))),
        *[(f"installer's {field} is longcalc.exe's", same_as_program(field))
          for field in ("FILEVERSION", "PRODUCTVERSION", "0409/CompanyName",
                        "0409/FileVersion", "0409/LegalCopyright", "0409/ProductName",
                        "0409/ProductVersion")],
        # NSIS labels its strings with the language's ANSI code page (1252), the resource
        # compiler with Unicode's (1200); both are UTF-16, and Explorer shows the language.
        ("installer's language is longcalc.exe's",
         lambda: (installer.get("Translation", "")[:4], program.get("Translation", "")[:4])),
        ("installer's ProductVersion is the release's",
         lambda: (installer.get("0409/ProductVersion"), version)),
        ("installer's OriginalFilename is its name",
         lambda: (installer.get("0409/OriginalFilename"), setup_name)),
        ("installer's description says it installs",
         lambda: (installer.get("0409/FileDescription"),
                  f"{program.get('0409/FileDescription')} (installer)")),
        ("README.txt names the project's address", lambda: (homepage in readme, True)),
        ("README.txt names where to report a bug",
         lambda: (f"{homepage}/issues" in readme, True)),
        ("THIRD-PARTY.txt names the project's address",
         lambda: (f"{homepage}.git" in third_party, True)),
        *[(f"THIRD-PARTY.txt names {name} {seen_version}",
           lambda name=name, seen_version=seen_version: (
               f"{name} {seen_version} (" in third_party, True))
          for name, seen_version in bundled.items()],
        *[(f"THIRD-PARTY.txt names {name}'s licence",
           lambda name=name: (
               re.search(rf"{re.escape(name)} [^ ]+ \([^)]*\) Licence: [^.]*"
                         rf"{re.escape(licence_of[name])}", third_party) is not None, True))
          for name in bundled],
        ("THIRD-PARTY.txt carries FreeType's credit line",
         lambda: (re.search(r"Portions of this software are copyright © (19|20)[0-9]{2} The "
                            r"FreeType Project \(www\.freetype\.org\)\. All rights reserved\.",
                            third_party) is not None, True)),
        ("THIRD-PARTY.txt names -ffile-prefix-map",
         lambda: ("-ffile-prefix-map=" in third_party, True)),
        *[(f"THIRD-PARTY.txt names Qt's option {option}",
           lambda option=option: (option in third_party.split(" "), True))
          for option in sorted(set(qt_options))],
    ]
    failed = 0
    for name, check in cases:
        try:
            seen, expected = check()
        except AssertionError as error:
            seen, expected = f"error: {error}", "no error"
        if seen == expected:
            print(f"PASS {name}")
        else:
            failed += 1
            print(f"FAIL {name}: {seen!r}, expected {expected!r}")
    print(f"{len(cases) - failed} passed, {failed} failed")
    print("The installer's version resource, as Explorer's Details tab reads it:")
    for key, value in installer.items():
        print(f"  {key}: {value}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
