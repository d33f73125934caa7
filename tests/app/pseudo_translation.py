#!/usr/bin/env python3
"""Fills every message of a .ts file (as lupdate wrote it) with a pseudo translation:
"[Ŧëxŧ]", the source with its letters swapped for accented ones and wrapped in brackets, its
placeholders (%1, %n, {n}) and accelerators kept. A window run with it shows at a glance,
and a test finds by rule, every text that escaped translation.
Usage: pseudo_translation.py IN.ts OUT.ts"""
import re
import sys
import xml.etree.ElementTree as ET

ACCENTED = str.maketrans("aeiouycnsztAEIOUYCNSZT", "àéïôûýçñšžŧÀÉÏÔÛÝÇÑŠŽŦ")
KEPT = re.compile(r"(%L?\d+|%n|\{[nN]\}|&&|&)")


def pseudo(text):
    parts = KEPT.split(text)
    return "[" + "".join(p if KEPT.fullmatch(p) else p.translate(ACCENTED) for p in parts) + "]"


def main(source, target):
    tree = ET.parse(source)
    # English plurals: a form for one and a form for the rest.
    tree.getroot().set("language", "en")
    for message in tree.getroot().iter("message"):
        text = pseudo(message.find("source").text or "")
        translation = message.find("translation")
        translation.attrib.pop("type", None)
        for child in list(translation):
            translation.remove(child)
        if message.get("numerus") == "yes":
            for _ in range(2):
                ET.SubElement(translation, "numerusform").text = text
        else:
            translation.text = text
    tree.write(target, encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
