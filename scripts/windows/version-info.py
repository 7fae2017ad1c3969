#!/usr/bin/env python3
"""Prints the version resource of a Windows program, as Explorer's Details tab reads it.

Reads the file's resources through wrestool (icoutils; no Windows, no Wine): the first
RT_VERSION resource, its fixed part (file and product version, file flags and type) and every
string of its StringFileInfo blocks. One field a line, "NAME: VALUE"; a string as "BLOCK/NAME: VALUE",
where BLOCK is its language and code page in hexadecimal, such as 040904B0.

Usage: version-info.py FILE
"""
import struct
import subprocess
import sys


class NotAProgram(ValueError):
    pass


def version_resource(path):
    """The first version resource's bytes, as wrestool (icoutils) extracts them; None without."""
    run = subprocess.run(["wrestool", "-x", "--raw", "-t", "16", path], capture_output=True)
    # wrestool says what it cannot read, and still exits with 0.
    if run.returncode != 0 or run.stderr:
        raise NotAProgram(run.stderr.decode(errors="replace").strip() or "wrestool failed")
    return run.stdout or None


def align(offset):
    return (offset + 3) & ~3


def node(block, offset):
    """One node of the resource's tree: (key, value bytes, children's start, end, type)."""
    length, value_length, kind = struct.unpack_from("<HHH", block, offset)
    end = offset + length
    key_start = offset + 6
    key_end = key_start
    while block[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = block[key_start:key_end].decode("utf-16-le")
    value_start = align(key_end + 2)
    # A text value's length counts UTF-16 units, a binary one's bytes.
    value_size = value_length * 2 if kind == 1 else value_length
    value = block[value_start : value_start + value_size]
    children = align(value_start + value_size)
    return key, value, children, end, kind


def children_of(block, start, end):
    offset = start
    while offset < end:
        child = node(block, offset)
        if child[3] <= offset:
            raise NotAProgram("a version resource node of length 0")
        yield child
        offset = align(child[3])


def version_fields(block):
    key, fixed, start, end, _ = node(block, 0)
    if key != "VS_VERSION_INFO":
        raise NotAProgram(f"the version resource starts with {key!r}")
    fields = []
    if len(fixed) >= 52:
        (signature, _, file_ms, file_ls, product_ms, product_ls, _, flags, os, kind) = (
            struct.unpack_from("<10I", fixed)
        )
        if signature != 0xFEEF04BD:
            raise NotAProgram("the fixed version information has a wrong signature")

        def dotted(ms, ls):
            return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"

        fields += [
            ("FILEVERSION", dotted(file_ms, file_ls)),
            ("PRODUCTVERSION", dotted(product_ms, product_ls)),
            ("FILEFLAGS", f"{flags:#x}"),
            ("FILEOS", f"{os:#x}"),
            ("FILETYPE", f"{kind:#x}"),
        ]
    for name, value, child_start, child_end, _ in children_of(block, start, end):
        if name == "StringFileInfo":
            for table, _, strings_start, strings_end, _ in children_of(
                block, child_start, child_end
            ):
                for string, text, _, _, _ in children_of(block, strings_start, strings_end):
                    text = text.decode("utf-16-le").rstrip("\0")
                    fields.append((f"{table.upper()}/{string}", text))
        elif name == "VarFileInfo":
            for var, words, _, _, _ in children_of(block, child_start, child_end):
                pairs = struct.iter_unpack("<HH", words[: len(words) // 4 * 4])
                fields.append((var, " ".join(f"{a:04X}{b:04X}" for a, b in pairs)))
    return fields


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    try:
        block = version_resource(sys.argv[1])
        if block is None:
            print(f"{sys.argv[1]} has no version resource", file=sys.stderr)
            return 1
        for name, value in version_fields(block):
            print(f"{name}: {value}")
    except (NotAProgram, struct.error, KeyError, UnicodeDecodeError) as error:
        print(f"{sys.argv[1]}: unreadable: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
