"""Prints the path that a Windows shortcut (.lnk) starts.

lnk-target.py SHORTCUT reads the shell link's LinkInfo (MS-SHLLINK 2.3): its local base path,
followed by its common path suffix, is the target's full Windows path.
"""
import struct
import sys

HAS_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
LOCAL_PATH = 0x01  # VolumeIDAndLocalBasePath


def c_string(data, offset):
    return data[offset : data.index(b"\0", offset)].decode("cp1252")


def target(data):
    header_size, = struct.unpack_from("<I", data, 0)
    if header_size != 0x4C:
        raise ValueError("not a shell link")
    flags, = struct.unpack_from("<I", data, 0x14)
    offset = header_size
    if flags & HAS_ID_LIST:
        id_list_size, = struct.unpack_from("<H", data, offset)
        offset += 2 + id_list_size
    if not flags & HAS_LINK_INFO:
        raise ValueError("the shell link has no LinkInfo")
    info = offset
    _, _, info_flags, _, base_offset, _, suffix_offset = struct.unpack_from("<7I", data, info)
    if not info_flags & LOCAL_PATH:
        raise ValueError("the shell link names no local path")
    return c_string(data, info + base_offset) + c_string(data, info + suffix_offset)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: lnk-target.py SHORTCUT")
    with open(sys.argv[1], "rb") as shortcut:
        try:
            print(target(shortcut.read()))
        except (ValueError, struct.error) as error:
            sys.exit(f"{sys.argv[1]}: {error}")
