#!/usr/bin/env python3
"""Writes small layered PSD files as Photoshop saves them with "Maximize compatibility" off:
the version info resource (0x0421) says the merged picture is not real, and the merged
picture is a white placeholder with a dark bar (where Photoshop writes its notice).

  layered-placeholder.psd   RGB 64x48: an opaque background, a half-opaque layer with its own
                            transparency reaching off the canvas (raw data), a layer with a
                            user mask, and a hidden layer; ImageMagick composes the same.
  layered-no-merged.psd     the same layers with no version info and no merged picture.
  layered-groups.psd        RGB 64x48: a hidden group over a layer, a layer clipped to the one
                            below it, and a layer in multiply mode.
  layered-cmyk.psd          CMYK 32x24: a background and a half-opaque layer.

Usage: make_layered.py OUT_DIR"""
import pathlib
import struct
import sys

W, H = 64, 48


def packbits(row):
    out, i = bytearray(), 0
    while i < len(row):
        run = 1
        while i + run < len(row) and run < 128 and row[i + run] == row[i]:
            run += 1
        if run >= 3:
            out += struct.pack("b", 1 - run) + bytes([row[i]])
            i += run
            continue
        start = i
        while i < len(row) and i - start < 128:
            if i + 2 < len(row) and row[i] == row[i + 1] == row[i + 2]:
                break
            i += 1
        out += struct.pack("b", i - start - 1) + bytes(row[start:i])
    return bytes(out)


def channel_data(rows, rle):
    if not rle:
        return struct.pack(">H", 0) + b"".join(bytes(r) for r in rows)
    packed = [packbits(bytes(r)) for r in rows]
    return (struct.pack(">H", 1) + b"".join(struct.pack(">H", len(p)) for p in packed) +
            b"".join(packed))


class Layer:
    def __init__(self, name, rect, channels, opacity=255, hidden=False, blend=b"norm",
                 clipped=False, mask=None, divider=0, rle=True):
        self.name, self.rect, self.channels = name, rect, channels  # channels: {id: rows}
        self.opacity, self.hidden, self.blend, self.clipped = opacity, hidden, blend, clipped
        self.mask, self.divider, self.rle = mask, divider, rle  # mask: (rect, default)

    def data(self):
        return {cid: channel_data(rows, self.rle) for cid, rows in self.channels.items()}

    def record(self, data):
        top, left, bottom, right = self.rect
        out = struct.pack(">iiiiH", top, left, bottom, right, len(self.channels))
        for cid in self.channels:
            out += struct.pack(">hI", cid, len(data[cid]))
        flags = 0x02 if self.hidden else 0
        out += b"8BIM" + self.blend + struct.pack(">BBBB", self.opacity, int(self.clipped),
                                                  flags, 0)
        if self.mask:
            (mt, ml, mb, mr), default = self.mask
            extra = struct.pack(">I", 20) + struct.pack(">iiiiBBxx", mt, ml, mb, mr, default, 0)
        else:
            extra = struct.pack(">I", 0)
        extra += struct.pack(">I", 0)
        name = self.name.encode("ascii")
        pascal = bytes([len(name)]) + name
        pascal += b"\0" * (-len(pascal) % 4)
        extra += pascal
        if self.divider:
            extra += b"8BIMlsct" + struct.pack(">II", 4, self.divider)
        return out + struct.pack(">I", len(extra)) + extra


def fill(w, h, value):
    return [[value(x, y) for x in range(w)] for y in range(h)]


def solid(rect, rgb, alpha=None):
    top, left, bottom, right = rect
    w, h = right - left, bottom - top
    channels = {c: fill(w, h, lambda x, y, v=v: v) for c, v in enumerate(rgb)}
    if alpha:
        channels[-1] = fill(w, h, alpha)
    return channels


def version_info(real):
    def utf16(text):
        return struct.pack(">I", len(text)) + text.encode("utf-16-be")
    data = struct.pack(">IB", 1, int(real)) + utf16("Zembrask tests") + utf16("Zembrask tests")
    data += struct.pack(">I", 1)
    return b"8BIM" + struct.pack(">HHI", 0x0421, 0, len(data)) + data + b"\0" * (len(data) % 2)


def placeholder(w, h, channels, white):
    rows = []
    for _ in range(channels):
        rows += [[white ^ 0xFF if h // 3 <= y < h // 3 + 4 and 4 <= x < w - 4 else white
                  for x in range(w)] for y in range(h)]
    packed = [packbits(bytes(r)) for r in rows]
    return (struct.pack(">H", 1) + b"".join(struct.pack(">H", len(p)) for p in packed) +
            b"".join(packed))


def psd(layers, w=W, h=H, mode=3, channels=3, merged=True, white=255):
    header = b"8BPS" + struct.pack(">H6xHIIHH", 1, channels, h, w, 8, mode)
    resources = version_info(False) if merged else b""
    datas = [layer.data() for layer in layers]
    info = struct.pack(">h", len(layers))
    info += b"".join(layer.record(d) for layer, d in zip(layers, datas))
    info += b"".join(d[cid] for layer, d in zip(layers, datas) for cid in layer.channels)
    info += b"\0" * (len(info) % 2)
    section = struct.pack(">I", len(info)) + info + struct.pack(">I", 0)
    out = header + struct.pack(">I", 0) + struct.pack(">I", len(resources)) + resources
    out += struct.pack(">I", len(section)) + section
    if merged:
        out += placeholder(w, h, channels, white)
    return out


def rgb_layers():
    background = Layer("background", (0, 0, H, W), {0: fill(W, H, lambda x, y: 40 + 3 * x),
                                                    1: fill(W, H, lambda x, y: 200 - 3 * y),
                                                    2: fill(W, H, lambda x, y: 90)})
    # Half opaque, with a transparency ramp, reaching past the top and left edges.
    veil_rect = (-6, -10, 20, 30)
    veil = Layer("veil", veil_rect,
                 solid(veil_rect, (230, 20, 20), alpha=lambda x, y: min(255, 6 * x + 40)),
                 opacity=128, rle=False)
    # Blue, shown only where its mask is: the mask's left half, none outside the mask.
    masked_rect = (20, 24, 44, 60)
    masked = Layer("masked", masked_rect, solid(masked_rect, (10, 40, 220)),
                   mask=((24, 30, 40, 50), 0))
    masked.channels[-2] = fill(20, 16, lambda x, y: 255 if x < 10 else 0)
    hidden = Layer("hidden", (0, 0, H, W), solid((0, 0, H, W), (0, 255, 0)), hidden=True)
    return [background, veil, masked, hidden]


def group_layers():
    background = Layer("background", (0, 0, H, W), solid((0, 0, H, W), (200, 200, 200)))
    end = Layer("</group>", (0, 0, 0, 0), {0: [], 1: [], 2: []}, divider=3)
    inside = Layer("inside", (0, 0, 24, 32), solid((0, 0, 24, 32), (0, 200, 0)))
    folder = Layer("group", (0, 0, 0, 0), {0: [], 1: [], 2: []}, hidden=True, divider=1)
    base_rect = (24, 0, 48, 32)
    base = Layer("base", base_rect,
                 solid(base_rect, (250, 250, 0), alpha=lambda x, y: 255 if x < 16 else 0))
    clipped = Layer("clipped", base_rect, solid(base_rect, (0, 0, 250)), clipped=True)
    multiply = Layer("multiply", (0, 32, 24, 64), solid((0, 32, 24, 64), (100, 100, 100)),
                     blend=b"mul ")
    return [background, end, inside, folder, base, clipped, multiply]


def cmyk_layers():
    w, h = 32, 24
    # Stored inverted: 255 is no ink.
    background = Layer("paper", (0, 0, h, w), solid((0, 0, h, w), (255, 255, 255, 255)))
    ink = Layer("cyan", (0, 0, h, w // 2), solid((0, 0, h, w // 2), (0, 255, 255, 255)),
                opacity=128)
    return [background, ink]


def main():
    out = pathlib.Path(sys.argv[1])
    (out / "layered-placeholder.psd").write_bytes(psd(rgb_layers()))
    (out / "layered-no-merged.psd").write_bytes(psd(rgb_layers(), merged=False))
    (out / "layered-groups.psd").write_bytes(psd(group_layers()))
    (out / "layered-cmyk.psd").write_bytes(psd(cmyk_layers(), 32, 24, mode=4, channels=4,
                                               white=255))


main()
