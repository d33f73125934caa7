#!/usr/bin/env python3
"""Writes symbol-text.wmf: text in the Symbol font, whose code page puts "less-than or equal"
at 0xA3 and "minus" at 0x2D. The first line is the formula "7n \\xA3 5n - 21"; the second
holds 0xA3 alone, its cell at x 10..60, y 80..140 (pixels at 96 pixels per inch).

Usage: make_symbol_text.py OUT.wmf [CHARSET] (2, SYMBOL_CHARSET, unless told)"""
import struct
import sys

WIDTH, HEIGHT = 400, 150  # logical units, 96 per inch


def record(function, params):
    return struct.pack("<IH", 3 + len(params) // 2, function) + params


def font(charset, face):
    name = face.encode("latin-1") + b"\0"
    name += b"\0" * (len(name) % 2)
    # height (negative: of the em), width, escapement, orientation, weight, italic,
    # underline, strike-out, charset, precisions, quality, pitch and family
    fields = struct.pack("<hhhhhBBBBBBBB", -48, 0, 0, 0, 400, 0, 0, 0, charset, 0, 0, 0, 0)
    return record(0x02FB, fields + name)


def text_out(x, y, data):
    padded = data + b"\0" * (len(data) % 2)
    return record(0x0521, struct.pack("<h", len(data)) + padded + struct.pack("<hh", y, x))


def main():
    charset = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    body = b"".join([
        record(0x020B, struct.pack("<hh", 0, 0)),  # SETWINDOWORG
        record(0x020C, struct.pack("<hh", HEIGHT, WIDTH)),  # SETWINDOWEXT
        record(0x0102, struct.pack("<h", 1)),  # SETBKMODE transparent
        record(0x012E, struct.pack("<H", 0)),  # SETTEXTALIGN top left
        font(charset, "Symbol"),
        record(0x012D, struct.pack("<H", 0)),  # SELECTOBJECT
        text_out(10, 10, b"7n \xa3 5n - 21"),
        text_out(10, 80, b"\xa3"),
        record(0x0000, b""),  # EOF
    ])
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, 1, 3 + 32, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, WIDTH, HEIGHT, 96, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    with open(sys.argv[1], "wb") as f:
        f.write(placeable + struct.pack("<H", checksum) + header + body)


main()
