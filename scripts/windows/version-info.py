#!/usr/bin/env python3
"""Prints the version resource of a Windows program, as Explorer's Details tab reads it.

Reads the file's PE resource directory alone (no Windows, no Wine): the first RT_VERSION
resource, its fixed part (file and product version, file flags and type) and every string of
its StringFileInfo blocks. One field a line, "NAME: VALUE"; a string as "BLOCK/NAME: VALUE",
where BLOCK is its language and code page in hexadecimal, such as 040904B0.

Usage: version-info.py FILE
"""
import struct
import sys

RT_VERSION = 16


class NotAProgram(ValueError):
    pass


def sections(data):
    if data[:2] != b"MZ":
        raise NotAProgram("no MZ header")
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe : pe + 4] != b"PE\0\0":
        raise NotAProgram("no PE signature")
    count, optional_size = struct.unpack_from("<2xH12xH", data, pe + 4)
    optional = pe + 24
    (magic,) = struct.unpack_from("<H", data, optional)
    # The data directories follow the optional header's fixed fields, whose size depends on
    # whether the program is 32- or 64-bit; the resource table is the third directory.
    directories = optional + {0x10B: 96, 0x20B: 112}[magic]
    resource_rva, _ = struct.unpack_from("<II", data, directories + 2 * 8)
    table = []
    for index in range(count):
        header = optional + optional_size + 40 * index
        size, rva, raw_size, raw = struct.unpack_from("<IIII", data, header + 8)
        table.append((rva, max(size, raw_size), raw))
    return resource_rva, table


def file_offset(table, rva):
    for start, size, raw in table:
        if start <= rva < start + size:
            return raw + rva - start
    raise NotAProgram(f"RVA {rva:#x} is in no section")


def version_resource(data):
    resource_rva, table = sections(data)
    if resource_rva == 0:
        return None
    base = file_offset(table, resource_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<12xHH", data, directory)
        for index in range(named + numbered):
            name, target = struct.unpack_from("<II", data, directory + 16 + 8 * index)
            yield name, target

    # Type, then name, then language: the first entry of each level below RT_VERSION.
    level = base
    for wanted in (RT_VERSION, None, None):
        for name, target in entries(level):
            if wanted is None or name == wanted:
                break
        else:
            return None
        if target & 0x80000000:
            level = base + (target & 0x7FFFFFFF)
        else:
            level = base + target
            break
    rva, size = struct.unpack_from("<II", data, level)
    start = file_offset(table, rva)
    return data[start : start + size]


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
    with open(sys.argv[1], "rb") as file:
        data = file.read()
    try:
        block = version_resource(data)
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
