#!/usr/bin/env python3
"""Readies a Windows program for an Authenticode signature that can be taken off again.

osslsigncode pads a program to a multiple of 8 bytes before it appends a signature, and writes
the PE checksum of what it made; remove-signature keeps the padding and writes the checksum of
what is left. A program padded and checksummed here is, signed and then unsigned again, the same
bytes as before.

Usage: pe-checksum.py FILE...   (each FILE is rewritten in place)
"""
import struct
import sys


def checksum_offset(data: bytes) -> int:
    if data[:2] != b"MZ":
        raise ValueError("no MZ header")
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe : pe + 4] != b"PE\0\0":
        raise ValueError("no PE signature")
    # The optional header follows the 4-byte signature and the 20-byte file header; its
    # CheckSum field is at the same offset in PE32 and PE32+.
    return pe + 4 + 20 + 64


def pe_checksum(data: bytes, offset: int) -> int:
    words = data[:offset] + b"\0\0\0\0" + data[offset + 4 :]
    if len(words) % 2:
        words += b"\0"
    total = 0
    for (word,) in struct.iter_unpack("<H", words):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def ready(data: bytes) -> bytes:
    offset = checksum_offset(data)
    data = data + b"\0" * (-len(data) % 8)
    return data[:offset] + struct.pack("<I", pe_checksum(data, offset)) + data[offset + 4 :]


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    for name in sys.argv[1:]:
        with open(name, "rb") as file:
            data = file.read()
        try:
            readied = ready(data)
        except ValueError as error:
            print(f"{name}: not a Windows program: {error}", file=sys.stderr)
            return 1
        if readied != data:
            with open(name, "wb") as file:
                file.write(readied)
    return 0


if __name__ == "__main__":
    sys.exit(main())
