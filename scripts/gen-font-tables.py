#!/usr/bin/env python3
"""Writes pdfengine/pdf_font_table_data.cpp and platform/symbol_code_page.cpp from
resources/fonts/ (AFM files, Adobe Glyph List) and the code pages Python knows, data only (the
lookups over it are pdf_font_tables.cpp). Run from the repository root, format the output with
clang-format, and commit it."""
import codecs
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONTS = ROOT / "resources" / "fonts"

STD_FONTS = ["Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique",
             "Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
             "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
             "Symbol", "ZapfDingbats"]


def read_glyphlist():
    names = {}
    for line in (FONTS / "agl" / "glyphlist.txt").read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        name, codes = line.split(";")
        names[name] = int(codes.split()[0], 16)
    return names


def read_aglfn():
    by_code = {}
    for line in (FONTS / "agl" / "aglfn.txt").read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        code, name, _ = line.split(";")
        by_code.setdefault(int(code, 16), name)
    return by_code


GLYPHS = read_glyphlist()
AGLFN = read_aglfn()
AFII_BLOCKS = [(0x0400, 0x04FF), (0x0590, 0x05FF), (0x0600, 0x06FF), (0x200C, 0x200F)]


def glyph_name(u):
    if any(lo <= u <= hi for lo, hi in AFII_BLOCKS):
        afii = sorted(n for n, c in GLYPHS.items() if c == u and n.startswith("afii"))
        if afii:
            return afii[0]
    if u in AGLFN:
        return AGLFN[u]
    others = sorted(n for n, c in GLYPHS.items() if c == u)
    return others[0] if others else "uni%04X" % u


def decode(cp, code):
    try:
        s = bytes([code]).decode("cp%d" % cp)
    except UnicodeDecodeError:
        return None
    return ord(s) if len(s) == 1 else None


def read_afm(name):
    widths, ascent, descent, bbox, codes = {}, None, None, None, {}
    for line in (FONTS / "afm" / (name + ".afm")).read_text(encoding="latin-1").splitlines():
        if line.startswith("Ascender "):
            ascent = int(line.split()[1])
        elif line.startswith("Descender "):
            descent = int(line.split()[1])
        elif line.startswith("FontBBox "):
            bbox = [int(v) for v in line.split()[1:5]]
        elif line.startswith("C "):
            fields = dict(f.strip().split(" ", 1) for f in line.split(";") if f.strip())
            n = fields["N"].strip()
            widths[n] = int(fields["WX"])
            if int(fields["C"]) >= 0:
                codes[int(fields["C"])] = n
    if ascent is None:
        ascent, descent = bbox[3], bbox[1]
    return widths, ascent, descent, bbox, codes


def winansi():
    table = [0] * 256
    for c in list(range(32, 127)) + list(range(128, 256)):
        u = decode(1252, c)
        if u is not None and c not in (0xA0, 0xAD):
            table[c] = u
    return table


MAC_NOT_LATIN = {0xAD, 0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBD, 0xC3, 0xC5,
                 0xC6, 0xD7, 0xF0, 0xCA}


def macroman():
    table = [0] * 256
    for c in list(range(32, 127)) + list(range(128, 256)):
        if c in MAC_NOT_LATIN:
            continue
        table[c] = 0x00A4 if c == 0xDB else ord(bytes([c]).decode("mac_roman"))
    return table


FIXED = {
    1252: "[ 128 /Euro 142 /Zcaron 149 /bullet 153 /trademark 158 /zcaron 160 /space ]",
    1254: "[ 128 /Euro 149 /bullet 153 /trademark 160 /space 208 /Gbreve 221 /Idotaccent "
          "/Scedilla 240 /gbreve 253 /dotlessi /scedilla ]",
    1258: "[ 128 /Euro 149 /bullet 153 /trademark 160 /space 195 /Abreve 204 /gravecomb "
          "208 /Dcroat 210 /hookabovecomb 213 /Ohorn 221 /Uhorn /tildecomb 227 /abreve "
          "236 /acutecomb 240 /dcroat 242 /dotbelowcomb 245 /ohorn 253 /uhorn /dong ]",
}
# Code pages whose table names every code of a range; the others name what differs from 1252.
FULL = {437: (128, 255), 850: (128, 255), 852: (128, 255), 1250: (128, 255),
        874: (161, 247), 1256: (128, 238)}
SHORT_PREFIX = {128: "Euro", 149: "bullet", 153: "trademark", 160: "space"}


def differences(cp):
    if cp in FIXED:
        return FIXED[cp]
    named = {}
    if cp in FULL:
        lo, hi = FULL[cp]
        for c in range(lo, hi + 1):
            u = decode(cp, c)
            named[c] = "space" if u is None or u == 0xA0 else glyph_name(u)
    else:
        named.update(SHORT_PREFIX)
        for c in range(128, 256):
            u = decode(cp, c)
            if u is not None and u != decode(1252, c):
                named[c] = "space" if u == 0xA0 else glyph_name(u)
    out, expect = [], None
    for c in sorted(named):
        if c != expect:
            out.append(str(c))
        out.append("/" + named[c])
        expect = c + 1
    return "[ " + " ".join(out) + " ]"


def cxx_array(values, per_line=16):
    rows = []
    for i in range(0, len(values), per_line):
        rows.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(rows)


def write_symbol_code_page(unicode):
    out = ["// Generated by scripts/gen-font-tables.py from resources/fonts/: do not edit.",
           "// The codes of Adobe's Symbol AFM (Copyright (c) 1985-1997 Adobe Systems",
           "// Incorporated, resources/fonts/afm/MustRead.html) by the Adobe Glyph List",
           "// (BSD-3-Clause, resources/fonts/agl/LICENSE.md).",
           '#include "platform/code_page.h"', "",
           "namespace zembrask::platform {", "namespace {", "",
           "constexpr char16_t kSymbolUnicode[] = {", cxx_array(unicode), "};", "",
           "} // namespace", "",
           """std::span<const char16_t> SymbolCodeToUnicode() {
    return kSymbolUnicode;
}

} // namespace zembrask::platform"""]
    (ROOT / "platform" / "symbol_code_page.cpp").write_text("\n".join(out) + "\n")


def main():
    out = ["// Generated by scripts/gen-font-tables.py from resources/fonts/: do not edit.",
           "// Metrics: Adobe Core 14 AFM files, Copyright (c) 1985-1997 Adobe Systems",
           "// Incorporated, used under Adobe's terms (resources/fonts/afm/MustRead.html).",
           "// Glyph names: Adobe Glyph List, BSD-3-Clause (resources/fonts/agl/LICENSE.md).",
           '#include "pdfengine/pdf_font_table_data.h"', "",
           "namespace zembrask::pdf::font_data {", ""]
    win, mac = winansi(), macroman()
    out += ["const std::array<char16_t, 256> kWinAnsi = {", cxx_array(win), "};", ""]
    out += ["const std::array<char16_t, 256> kMacRoman = {", cxx_array(mac), "};", ""]
    metrics = []
    for i, name in enumerate(STD_FONTS):
        widths, ascent, descent, bbox, codes = read_afm(name)
        by_unicode = {GLYPHS[n]: w for n, w in widths.items() if n in GLYPHS}
        row, uni = [], []
        if name in ("Symbol", "ZapfDingbats"):
            first, last = 32, 254
            for c in range(first, last + 1):
                n = codes.get(c)
                row.append(widths[n] if n else 0)
                if name == "Symbol":
                    uni.append(GLYPHS.get(n, 0) if n else 0)
        else:
            first, last = 24, 255
            for c in range(first, last + 1):
                u = win[c] or {0xA0: 0x20, 0xAD: 0x2D}.get(c, 0)
                row.append(by_unicode.get(u, 0) if u else 0)
        out += ["constexpr std::int16_t kWidths%d[] = {" % i, cxx_array(row), "};", ""]
        if uni:
            write_symbol_code_page(uni)
        metrics.append('    {"%s", %d, %d, {%d, %d, %d, %d}, %d, %d, kWidths%d},'
                       % (name, ascent, descent, bbox[0], bbox[3], bbox[2], bbox[1],
                          first, last, i))
    out += ["const TStdFontMetrics kStdFonts[14] = {"] + metrics + ["};", ""]
    glyphs = sorted(GLYPHS.items())
    out += ["constexpr TGlyphName kGlyphNames[] = {"]
    out += ['    {"%s", 0x%04X},' % (n, u) for n, u in glyphs if u <= 0xFFFF]
    out += ["};", "", "const std::span<const TGlyphName> kGlyphList = kGlyphNames;", ""]
    cps = [437, 850, 852, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]
    out += ["constexpr TCodePageTable kCodePageTables[] = {"]
    for cp in cps:
        out.append('    {%d, "%s"},' % (cp, differences(cp)))
    out += ["};", "", "const std::span<const TCodePageTable> kCodePages = kCodePageTables;", "",
            "} // namespace zembrask::pdf::font_data"]
    (ROOT / "pdfengine" / "pdf_font_table_data.cpp").write_text("\n".join(out) + "\n")
    for cp in cps:
        d = differences(cp)
        print(cp, len([t for t in d.split() if t.startswith("/")]), "names")


main()
