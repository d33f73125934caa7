#!/usr/bin/env python3
"""Writes a camera raw file (DNG, uncompressed 16-bit Bayer RGGB) of a smooth colour scene.

Usage: make_dng.py WIDTH HEIGHT OUT.dng
The scene is a gradient with a few coloured bars, enough for a raw developer to work on; the
camera white balance (AsShotNeutral) is not neutral, so applying it shows.
"""
import struct
import sys


def bayer_rows(width, height):
    white = 4095
    for y in range(height):
        row = bytearray(width * 2)
        v = y / max(1, height - 1)
        for x in range(width):
            u = x / max(1, width - 1)
            r, g, b = u, v, 1.0 - u
            if (x // 64) % 4 == 0:
                r, g, b = 0.9, 0.2, 0.1
            # RGGB: even rows R G, odd rows G B; green recorded stronger, as a camera does.
            if y % 2 == 0:
                s = r * 0.5 if x % 2 == 0 else g
            else:
                s = g if x % 2 == 0 else b * 0.6
            struct.pack_into('<H', row, x * 2, int(64 + s * (white - 64)))
        yield bytes(row)


def main():
    width, height, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    entries = []  # (tag, type, count, value bytes)

    def add(tag, typ, values):
        fmt = {1: 'B', 2: 's', 3: 'H', 4: 'I', 5: 'II', 10: 'ii'}[typ]
        if typ == 2:
            data = values.encode() + b'\0'
            entries.append((tag, typ, len(data), data))
            return
        data = b''.join(struct.pack('<' + fmt, *(v if isinstance(v, tuple) else (v,)))
                        for v in values)
        entries.append((tag, typ, len(values), data))

    pixels_size = width * height * 2
    add(254, 4, [0])
    add(256, 4, [width])
    add(257, 4, [height])
    add(258, 3, [16])
    add(259, 3, [1])
    add(262, 3, [32803])
    add(271, 2, 'Zembrask')
    add(272, 2, 'Test Camera')
    add(273, 4, [0])  # patched below
    add(274, 3, [1])
    add(277, 3, [1])
    add(278, 4, [height])
    add(279, 4, [pixels_size])
    add(284, 3, [1])
    add(33421, 3, [2, 2])
    add(33422, 1, [0, 1, 1, 2])
    add(50706, 1, [1, 4, 0, 0])
    add(50708, 2, 'Zembrask Test Camera')
    add(50714, 4, [64])
    add(50717, 4, [4095])
    add(50721, 10, [(10000, 10000), (0, 1), (0, 1), (0, 1), (10000, 10000), (0, 1),
                    (0, 1), (0, 1), (10000, 10000)])
    add(50728, 5, [(5, 10), (10, 10), (6, 10)])
    add(50778, 3, [21])
    entries.sort()

    ifd_offset = 8
    ifd_size = 2 + 12 * len(entries) + 4
    extra_offset = ifd_offset + ifd_size
    extra = bytearray()
    table = bytearray(struct.pack('<H', len(entries)))
    pixel_offset = None
    for tag, typ, count, data in entries:
        if len(data) <= 4:
            value = data.ljust(4, b'\0')
        else:
            value = struct.pack('<I', extra_offset + len(extra))
            extra += data
            if len(extra) % 2:
                extra += b'\0'
        table += struct.pack('<HHI', tag, typ, count) + value
    table += struct.pack('<I', 0)
    pixel_offset = extra_offset + len(extra)
    # StripOffsets holds the pixel data's position.
    for i, (tag, _, _, _) in enumerate(entries):
        if tag == 273:
            struct.pack_into('<I', table, 2 + 12 * i + 8, pixel_offset)
    with open(out, 'wb') as f:
        f.write(b'II*\0' + struct.pack('<I', ifd_offset))
        f.write(table)
        f.write(extra)
        for row in bayer_rows(width, height):
            f.write(row)


if __name__ == '__main__':
    main()
