#!/usr/bin/env python3
"""Writes small PDF files whose Encrypt entry no password can open: handlers other than the
standard one, unpublished versions, strings too short for their revision, and entries that
are no dictionary. Readers must report them as unreadable, not as a wrong password.
Run from anywhere; the output is checked in."""
import os

HEX32 = "<" + "11" * 32 + ">"
HEX48 = "<" + "22" * 48 + ">"

CASES = {
    "encrypt_pubsec.pdf": "<< /Filter /Adobe.PubSec /SubFilter /adbe.pkcs7.s5 /V 4 /R 4 >>",
    "encrypt_v3.pdf": "<< /Filter /Standard /V 3 /R 3 /Length 128 /O %s /U %s /P -4 >>"
    % (HEX32, HEX32),
    "encrypt_v0.pdf": "<< /Filter /Standard /V 0 /R 2 /O %s /U %s /P -4 >>" % (HEX32, HEX32),
    "encrypt_short_o.pdf": "<< /Filter /Standard /V 2 /R 3 /Length 128 /O <0102030405> /U %s "
    "/P -4 >>" % HEX32,
    "encrypt_r6_no_ue.pdf": "<< /Filter /Standard /V 5 /R 6 /Length 256 /StmF /StdCF /StrF "
    "/StdCF /CF << /StdCF << /CFM /AESV3 /Length 32 >> >> /O %s /U %s /P -4 >>" % (HEX48, HEX48),
    "encrypt_not_dictionary.pdf": "42",
}


def write(name, encrypt):
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += (
        b"trailer\n<< /Size %d /Root 1 0 R /Encrypt %s /ID [<00112233445566778899aabbccddeeff> "
        b"<00112233445566778899aabbccddeeff>] >>\nstartxref\n%d\n%%%%EOF\n"
        % (len(objects) + 1, encrypt.encode(), xref)
    )
    with open(name, "wb") as f:
        f.write(out)


os.chdir(os.path.dirname(os.path.abspath(__file__)))
for file_name, entry in CASES.items():
    write(file_name, entry)
