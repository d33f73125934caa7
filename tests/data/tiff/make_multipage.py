#!/usr/bin/env python3
"""Joins single-page little-endian classic TIFF files into one multi-page TIFF without
re-encoding them: each file's bytes are appended as they are, its offsets moved by where it
landed, and its first IFD linked after the previous file's.

    make_multipage.py OUT IN1 IN2 ...
"""
import struct
import sys

TYPE_SIZES = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8, 13: 4}
OFFSET_TAGS = {273, 324, 513}  # StripOffsets, TileOffsets, JPEGInterchangeFormat
DROP_TAGS = {330, 34665, 34853}  # SubIFDs, Exif and GPS directories: not carried over


def join(out_path, inputs):
    out = bytearray(b"II*\x00\x00\x00\x00\x00")
    previous_next = 4  # where the link to the next page's IFD goes
    for path in inputs:
        data = bytearray(open(path, "rb").read())
        assert data[:4] == b"II*\x00", path + " is not a little-endian classic TIFF"
        base = len(out)
        ifd = struct.unpack_from("<I", data, 4)[0]
        count = struct.unpack_from("<H", data, ifd)[0]
        kept = []
        for i in range(count):
            tag, typ, n, value = struct.unpack_from("<HHII", data, ifd + 2 + 12 * i)
            if tag in DROP_TAGS:
                continue
            raw = bytearray(data[ifd + 2 + 12 * i + 8: ifd + 2 + 12 * i + 12])
            size = TYPE_SIZES.get(typ, 1) * n
            if tag in OFFSET_TAGS:
                where = (data, value) if size > 4 else (raw, 0)
                buf, at = where
                fmt = "<H" if typ == 3 else "<I"
                step = 2 if typ == 3 else 4
                for k in range(n):
                    v = struct.unpack_from(fmt, buf, at + k * step)[0]
                    struct.pack_into(fmt, buf, at + k * step, v + base)
            if size > 4:
                raw = bytearray(struct.pack("<I", value + base))
            kept.append(struct.pack("<HHI", tag, typ, n) + bytes(raw))
        # The file's own IFD is rewritten with the kept entries at its old place.
        struct.pack_into("<H", data, ifd, len(kept))
        for i, entry in enumerate(kept):
            data[ifd + 2 + 12 * i: ifd + 14 + 12 * i] = entry
        next_at = ifd + 2 + 12 * len(kept)
        struct.pack_into("<I", data, next_at, 0)
        out += data
        struct.pack_into("<I", out, previous_next, ifd + base)
        previous_next = base + next_at
        if len(out) % 2:
            out += b"\x00"
    open(out_path, "wb").write(out)


if __name__ == "__main__":
    join(sys.argv[1], sys.argv[2:])
