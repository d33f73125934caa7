#!/usr/bin/env bash
# Searchable PDFs: zembrask-convert --ocr eng against img2pdf followed by OCRmyPDF (Debian's),
# on the same generated pages of known text (DejaVu Sans at 300 dpi) in four kinds: clean,
# 1-bit, grey with noise, slightly turned. Reports each pipeline's wall and CPU time and the
# word accuracy of each kind as pdftotext reads it back (words found in order, against the
# typed text). On a busy machine wall times say little: compare the CPU times too.
#   bench/ocr.sh [PAGES]     PAGES pages in all (default 20, five of each kind)
# ZEMBRASK_CONVERT=PATH times that binary instead of a Release build's.
set -euo pipefail
cd "$(dirname "$0")/.."
pages=${1:-20}
for tool in img2pdf ocrmypdf convert pdftotext /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "ocr: $tool missing (apt-get install ocrmypdf img2pdf)" >&2; exit 1; }
done
source bench/release_convert.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
text="$work/text.txt"
# A text of plain words, different on every page.
python3 - "$pages" "$work" <<'PY'
import random, sys
pages, work = int(sys.argv[1]), sys.argv[2]
words = ("archive invoice letter receipt search document scanner paper office number "
         "account payment customer delivery address street summer winter meeting report "
         "project budget market station garden window kitchen morning evening family").split()
for p in range(pages):
    rnd = random.Random(p)
    lines = [" ".join(rnd.choice(words) for _ in range(9)) for _ in range(20)]
    open(f"{work}/page{p:02d}.txt", "w").write("\n".join(lines) + "\n")
PY
kinds=(clean bilevel grey turned)
files=()
for ((p = 0; p < pages; ++p)); do
    kind=${kinds[p % 4]}
    src="$work/page$(printf %02d $p)"
    convert -size 2480x3508 xc:white -units PixelsPerInch -density 300 -font "$font" -pointsize 11 \
        -fill black -annotate +200+300 "$(cat "$src.txt")" -colorspace Gray "$src-clean.png"
    case $kind in
    clean) out="$src.png"; mv "$src-clean.png" "$out" ;;
    bilevel) out="$src.tif"; convert "$src-clean.png" -threshold 50% -type bilevel -compress Group4 "$out" ;;
    grey) out="$src.jpg"; convert "$src-clean.png" -blur 0x0.6 -attenuate 0.6 +noise Gaussian -colorspace Gray -quality 80 "$out" ;;
    turned) out="$src.png"; convert "$src-clean.png" -background white -rotate 1.2 -gravity center -extent 2480x3508 "$out" ;;
    esac
    rm -f "$src-clean.png"
    files+=("$out")
done

measure() { # NAME COMMAND...: wall and CPU seconds
    local name=$1; shift
    /usr/bin/time -f "%e %U %S" -o "$work/$name.time" "$@" >/dev/null 2>"$work/$name.err" ||
        { echo "ocr: $name failed:" >&2; cat "$work/$name.err" >&2; exit 1; }
    read -r wall user sys <"$work/$name.time"
    printf '%-12s wall %7.2f s   cpu %7.2f s\n' "$name" "$wall" "$(echo "$user + $sys" | bc)"
    echo "$wall" >"$work/$name.wall"
}
measure zembrask "$convert_cmd" --quiet --ocr eng --page-size A4 -o "$work/zembrask.pdf" "${files[@]}"
measure ocrmypdf bash -c 'img2pdf --pagesize A4 -o "$1/img2pdf.pdf" "${@:2}" && ocrmypdf -q -l eng "$1/img2pdf.pdf" "$1/ocrmypdf.pdf"' _ "$work" "${files[@]}"
echo "wall time ratio zembrask / ocrmypdf: $(echo "scale=2; $(cat "$work/zembrask.wall") / $(cat "$work/ocrmypdf.wall")" | bc) (target at most 0.5)"

accuracy() { # PDF PAGE: share of the page's words found in order
    pdftotext -f "$2" -l "$2" "$1" - | python3 -c '
import sys
exp = open(sys.argv[1]).read().split(); got = sys.stdin.read().split()
prev = [0] * (len(got) + 1)
for e in exp:
    cur = [0]
    for j, g in enumerate(got):
        cur.append(prev[j] + 1 if e == g else max(prev[j + 1], cur[j]))
    prev = cur
print(prev[-1] / len(exp))' "$work/page$(printf %02d $(($2 - 1))).txt"
}
for pipeline in zembrask ocrmypdf; do
    for ((k = 0; k < 4; ++k)); do
        sum=0 n=0
        for ((p = k; p < pages; p += 4)); do
            sum=$(echo "$sum + $(accuracy "$work/$pipeline.pdf" $((p + 1)))" | bc -l)
            n=$((n + 1))
        done
        printf '%-12s %-8s word accuracy %.4f\n' "$pipeline" "${kinds[k]}" "$(echo "$sum / $n" | bc -l)"
    done
done
