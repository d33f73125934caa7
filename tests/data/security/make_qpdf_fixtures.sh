#!/bin/sh
# Makes the files that qpdf encrypts at each revision (qpdf_*.pdf) and writes what qpdf
# reports about each (qpdf_expected.tsv: file, R, key bits, P, then in hex the file key, O, U,
# the first ID, OE and UE ("-" below revision 5)),
# so the tests can check our key computations and our loader against an independent writer.
# Run from anywhere; needs qpdf and python3. The output is checked in.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One Letter page with a line of text, and a Title string, so decryption has both kinds.
cat > "$tmp/raw.pdf" <<'PDF'
%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R
  /Resources << /Font << /F1 5 0 R >> >> >> endobj
4 0 obj << /Length 43 >> stream
BT /F1 24 Tf 72 700 Td (Plain text.) Tj ET
endstream endobj
5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
6 0 obj << /Title (Fixture title) >> endobj
trailer << /Size 7 /Root 1 0 R /Info 6 0 R >>
%%EOF
PDF
qpdf "$tmp/raw.pdf" "$tmp/plain.pdf" 2>/dev/null || [ $? -eq 3 ]

make() {  # name user owner bits options...
    name=$1 user=$2 owner=$3 bits=$4
    shift 4
    qpdf --allow-weak-crypto --static-id --static-aes-iv "$tmp/plain.pdf" "qpdf_$name.pdf" \
        --encrypt "$user" "$owner" "$bits" "$@" --
}
make r2 user owner 40 --print=n
make r3 user owner 128 --use-aes=n --print=none --extract=n
make r4 user owner 128 --use-aes=y --modify=none
make r5 user owner 256 --force-R5 --print=low
make r6 user owner 256 --assemble=n
make r6_blank_user "" owner 256

for f in qpdf_*.pdf; do
    qpdf --json=2 --json-key=encrypt --json-key=qpdf --show-encryption-key \
        --password=owner "$f" | python3 -c '
import json, sys
name = sys.argv[1]
doc = json.load(sys.stdin)
p = doc["encrypt"]["parameters"]
objs = doc["qpdf"][1]
trailer = objs["trailer"]["value"]
enc = objs["obj:" + trailer["/Encrypt"]]["value"]
def hx(v):
    return v[2:] if v.startswith("b:") else v[2:].encode("latin-1").hex()
print("\t".join([name, str(p["R"]), str(p["bits"]), str(p["P"]), p["key"],
                 hx(enc["/O"]), hx(enc["/U"]), hx(trailer["/ID"][0]),
                 hx(enc.get("/OE", "b:-")), hx(enc.get("/UE", "b:-"))]))
' "$f"
done > qpdf_expected.tsv
