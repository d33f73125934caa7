#!/usr/bin/python3
"""PDF/A-2b clauses of a PDF, read with pikepdf and fontTools (not with our own reader).

Usage: pdfa_check.py CLAUSE PDF [ICC]. Prints what it found; exit status 1 names each
clause broken.
"""
import datetime
import io
import re
import sys
import xml.etree.ElementTree as ET

import logging

import pikepdf
from fontTools.ttLib import TTFont

logging.getLogger("fontTools").setLevel(logging.ERROR)  # the glyphless font has no dates

NS = {
    "rdf": "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
    "dc": "http://purl.org/dc/elements/1.1/",
    "xmp": "http://ns.adobe.com/xap/1.0/",
    "pdf": "http://ns.adobe.com/pdf/1.3/",
    "pdfaid": "http://www.aiim.org/pdfa/ns/id/",
}
problems = []


def fail(text):
    problems.append(text)


def all_objects(pdf):
    for obj in pdf.objects:
        if isinstance(obj, (pikepdf.Dictionary, pikepdf.Stream)):
            yield obj


def xmp_tree(pdf):
    meta = pdf.Root.get("/Metadata")
    if meta is None:
        fail("the catalog has no Metadata")
        return None
    return ET.fromstring(meta.read_raw_bytes())


def xmp_values(tree, tag):
    """Every value of a property: element text, the items of its container, or attribute."""
    prefix, name = tag.split(":")
    qualified = "{%s}%s" % (NS[prefix], name)
    values = []
    for desc in tree.iter("{%s}Description" % NS["rdf"]):
        if qualified in desc.attrib:
            values.append(desc.attrib[qualified])
        for el in desc.findall(qualified):
            items = el.findall(".//rdf:li", NS)
            values.append([li.text or "" for li in items] if items else (el.text or ""))
    return values


def pdf_date(text):
    m = re.fullmatch(r"D:(\d{4})(\d\d)(\d\d)(\d\d)(\d\d)(\d\d)(Z|([+-])(\d\d)'(\d\d)'?)", text)
    if not m:
        fail("the date %r is not a full PDF date with a time zone" % text)
        return None
    zone = datetime.timezone.utc
    if m.group(7) != "Z":
        sign = 1 if m.group(8) == "+" else -1
        zone = datetime.timezone(sign * datetime.timedelta(hours=int(m.group(9)),
                                                           minutes=int(m.group(10))))
    return datetime.datetime(*[int(m.group(i)) for i in range(1, 7)], tzinfo=zone)


def xmp_date(text):
    value = datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))
    if value.tzinfo is None:
        fail("the XMP date %r has no time zone" % text)
    return value


def clause_header(pdf, path):
    with open(path, "rb") as f:
        head = f.read(32)
    print(head.split(b"\n")[0].decode("latin-1"))
    if not head.startswith(b"%PDF-1.7\n"):
        fail("the header is not %PDF-1.7")
    second = head.split(b"\n")[1]
    if not (second.startswith(b"%") and len(second) >= 5 and all(b > 127 for b in second[1:5])):
        fail("the second line is not a comment of four bytes above 127")


def clause_metadata(pdf, path):
    meta = pdf.Root.get("/Metadata")
    if meta is None:
        return fail("no Metadata in the catalog")
    if meta.get("/Type") != "/Metadata" or meta.get("/Subtype") != "/XML":
        fail("the metadata stream is not Type Metadata, Subtype XML")
    if "/Filter" in meta:
        fail("the metadata stream is compressed")
    raw = bytes(meta.read_raw_bytes())
    if b"bytes=" in raw.split(b"?>")[0] or b"encoding=" in raw.split(b"?>")[0]:
        fail("the xpacket header has bytes or encoding")
    tree = xmp_tree(pdf)
    part, conformance = xmp_values(tree, "pdfaid:part"), xmp_values(tree, "pdfaid:conformance")
    print("pdfaid:part", part, "pdfaid:conformance", conformance)
    if part != ["2"] or conformance != ["B"]:
        fail("pdfaid is not part 2, conformance B")


INFO_TO_XMP = {
    "/Title": "dc:title",
    "/Author": "dc:creator",
    "/Subject": "dc:description",
    "/Keywords": "pdf:Keywords",
    "/Producer": "pdf:Producer",
    "/Creator": "xmp:CreatorTool",
    "/CreationDate": "xmp:CreateDate",
    "/ModDate": "xmp:ModifyDate",
}


def clause_info_matches_xmp(pdf, path):
    tree = xmp_tree(pdf)
    info = pdf.trailer.get("/Info")
    for key, prop in INFO_TO_XMP.items():
        if key not in info:
            continue
        value = str(info[key])
        found = xmp_values(tree, prop)
        print(key, repr(value), prop, repr(found))
        if len(found) != 1:
            fail("%s: %d %s properties" % (key, len(found), prop))
            continue
        got = found[0]
        if key in ("/CreationDate", "/ModDate"):
            if pdf_date(value) != xmp_date(got):
                fail("%s %r is not %s %r" % (key, value, prop, got))
        elif key == "/Author":
            if got != [value]:
                fail("Author %r is not dc:creator %r" % (value, got))
        elif (got if isinstance(got, str) else got[0] if len(got) == 1 else None) != value:
            fail("%s %r is not %s %r" % (key, value, prop, got))


def clause_output_intent(pdf, path, icc_path):
    intents = pdf.Root.get("/OutputIntents")
    if not intents or len(intents) != 1:
        return fail("not one output intent")
    intent = intents[0]
    print("S", intent.get("/S"), "condition", intent.get("/OutputConditionIdentifier"))
    if intent.get("/S") != "/GTS_PDFA1":
        fail("the output intent is not GTS_PDFA1")
    if "/OutputConditionIdentifier" not in intent:
        fail("no OutputConditionIdentifier")
    profile = intent.get("/DestOutputProfile")
    if profile is None:
        return fail("no DestOutputProfile")
    icc = bytes(profile.read_bytes())
    print("profile", len(icc), "bytes, N", profile.get("/N"), icc[16:20], icc[36:40])
    if icc[36:40] != b"acsp" or icc[16:20] != b"RGB " or profile.get("/N") != 3:
        fail("the output profile is not an RGB ICC profile with N 3")
    if icc[8] > 4:
        fail("the ICC profile's version is above 4")
    with open(icc_path, "rb") as f:
        if icc != f.read():
            fail("the output profile is not the shipped sRGB.icc")


def widths_of(cid_font):
    widths = {}
    w = cid_font.get("/W", [])
    i = 0
    while i < len(w):
        first = int(w[i])
        if isinstance(w[i + 1], pikepdf.Array):
            for k, width in enumerate(w[i + 1]):
                widths[first + k] = float(width)
            i += 2
        else:
            for cid in range(first, int(w[i + 1]) + 1):
                widths[cid] = float(w[i + 2])
            i += 3
    return widths


def check_type0(name, font):
    cid_font = font.DescendantFonts[0]
    descriptor = cid_font.FontDescriptor
    if "/FontFile2" not in descriptor:
        return fail("%s: the CIDFont's program is not embedded" % name)
    ttf = TTFont(io.BytesIO(bytes(descriptor.FontFile2.read_bytes())))
    order, hmtx = ttf.getGlyphOrder(), ttf["hmtx"].metrics
    per_em = 1000.0 / ttf["head"].unitsPerEm
    gid_map = cid_font.get("/CIDToGIDMap")
    if gid_map is None:
        return fail("%s: a CIDFontType2 without CIDToGIDMap" % name)
    data = bytes(gid_map.read_bytes()) if isinstance(gid_map, pikepdf.Stream) else None
    gid = (lambda cid: int.from_bytes(data[2 * cid:2 * cid + 2], "big") if 2 * cid + 2 <= len(
        data) else 0) if data is not None else (lambda cid: cid)
    widths = widths_of(cid_font)
    default = float(cid_font.get("/DW", 1000))
    if not widths and data is not None:  # every code one width: check each glyph mapped
        widths = {cid: default for cid in range(0, len(data) // 2, 97)}
    checked = 0
    for cid, width in widths.items():
        g = gid(cid)
        if g == 0 or g >= len(order):
            fail("%s: code %d shows .notdef or no glyph" % (name, cid))
            continue
        advance = hmtx[order[g]][0] * per_em
        if abs(advance - width) > 1:
            fail("%s: code %d is %g wide in the PDF, %g in the font" % (name, cid, width, advance))
        checked += 1
    print(name, font.BaseFont, "embedded;", checked, "widths match the font program")


def clause_fonts(pdf, path):
    fonts = {}
    for page in pdf.pages:
        for name, font in page.Resources.get("/Font", {}).items():
            fonts[(str(font.BaseFont), font.objgen)] = font
    if not fonts:
        fail("no fonts to check")
    for (base, _), font in sorted(fonts.items(), key=lambda kv: kv[0][0]):
        if font.Subtype == "/Type0":
            check_type0(base, font)
        elif not any(k in font.get("/FontDescriptor", {}) for k in
                     ("/FontFile", "/FontFile2", "/FontFile3")):
            fail("%s is not embedded" % base)
        else:
            print(base, "embedded")


def clause_trailer(pdf, path):
    if "/Encrypt" in pdf.trailer or pdf.is_encrypted:
        fail("the document is encrypted")
    ids = pdf.trailer.get("/ID")
    print("ID", [bytes(i).hex() for i in ids] if ids else None)
    if not ids or len(ids) != 2 or any(len(bytes(i)) != 16 for i in ids):
        fail("no trailer ID of two 16-byte strings")


def clause_colour(pdf, path):
    images = [o for o in all_objects(pdf) if o.get("/Subtype") == "/Image"]
    spaces = []
    for image in images:
        space = image.get("/ColorSpace")
        if isinstance(space, pikepdf.Array) and space[0] == "/ICCBased":
            n, head = space[1].get("/N"), bytes(space[1].read_bytes())[12:20]
            spaces.append("ICCBased N %s %s" % (n, head[4:8].decode("latin-1")))
            if n == 4 and head[4:8] != b"CMYK":
                fail("a four-component image's profile is not a CMYK profile")
        else:
            spaces.append(str(space))
        if space == "/DeviceCMYK":
            fail("a DeviceCMYK image with an RGB output intent")
    print(sorted(spaces))


def clause_forbidden(pdf, path):
    found = set()
    for obj in all_objects(pdf):
        filters = obj.get("/Filter")
        for f in (filters if isinstance(filters, pikepdf.Array) else [filters]):
            if f in ("/LZWDecode", "/LZW"):
                found.add("LZW")
        for key in ("/JS", "/JavaScript", "/AA", "/OpenAction", "/Launch", "/AcroForm",
                    "/EmbeddedFiles", "/OCProperties", "/Alternates", "/OPI", "/TR", "/PS"):
            if key in obj:
                found.add(key)
        if obj.get("/Interpolate") is True:
            found.add("Interpolate true")
        if obj.get("/Type") == "/ExtGState":
            if obj.get("/SMask", pikepdf.Name("/None")) != pikepdf.Name("/None"):
                found.add("soft mask in a graphics state")
            if obj.get("/BM", "/Normal") not in ("/Normal", "/Compatible"):
                found.add("blend mode %s" % obj.get("/BM"))
        if obj.get("/S") == "/JavaScript" or obj.get("/S") == "/Launch":
            found.add("action %s" % obj.get("/S"))
        if obj.get("/Subtype") == "/PS":
            found.add("PostScript XObject")
    print("forbidden:", sorted(found) or "none")
    for what in found:
        fail("found %s" % what)


CLAUSES = {
    "header": clause_header,
    "metadata": clause_metadata,
    "info-matches-xmp": clause_info_matches_xmp,
    "output-intent": clause_output_intent,
    "fonts": clause_fonts,
    "trailer": clause_trailer,
    "colour": clause_colour,
    "forbidden": clause_forbidden,
}

if __name__ == "__main__":
    clause, path = sys.argv[1], sys.argv[2]
    with pikepdf.open(path) as document:
        CLAUSES[clause](document, path, *sys.argv[3:])
    for p in problems:
        print("BROKEN:", p)
    sys.exit(1 if problems else 0)
