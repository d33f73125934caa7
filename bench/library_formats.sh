#!/usr/bin/env bash
# A 24-megapixel HEIC and a 20-megapixel camera RAW, each converted to a fitted A4 page by
# zembrask-convert and by ImageMagick; reports both times and their ratio (target: within 2x).
# ImageMagick reads camera RAW only through an outside developer (its DNG delegate names
# ufraw, which Debian no longer ships): LibRaw's dcraw_emu develops for it here, piped in.
# Debian's ImageMagick policy forbids writing PDF, so ImageMagick's side writes the fitted
# page as a JPEG: decoding and resizing are the job; wrapping one small JPEG is not.
# The files are made here (a large photograph through heif-enc; a DNG from
# tests/support/make_dng.py), never committed.
#   bench/library_formats.sh
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in heif-enc convert dcraw_emu python3 /usr/bin/time bc; do
    command -v "$tool" >/dev/null || { echo "bench: $tool missing (scripts/install-deps.sh)" >&2; exit 1; }
done

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRASK_TESTS=OFF -DZEMBRASK_GUI=OFF >/dev/null
cmake --build build -j2 --target zembrask-convert >/dev/null
ours=build/bin/zembrask-convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/heic" "$work/raw"
convert tests/data/jpeg/image-rs__cat.jpg -resize '6000x4000!' "$work/big.png"
heif-enc -q 80 "$work/big.png" -o "$work/heic/photo.heic" >/dev/null
python3 tests/support/make_dng.py 5472 3648 "$work/raw/photo.raw"

# measure NAME COMMAND...: prints "NAME seconds peak-MB" and keeps the seconds in $last
measure() {
    local name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" ||
        { echo "bench: $name failed:" >&2; cat "$work/stderr" >&2; exit 1; }
    read -r seconds kb <"$work/time"
    last=$seconds
    printf '%-36s %8.2f s %8.1f MB\n' "$name" "$seconds" "$(echo "$kb / 1024" | bc -l)"
}

for kind in heic raw; do
    file=$(ls "$work/$kind"/*)
    echo "$kind: $(identify -format '%wx%h' "$file" 2>/dev/null || echo '?') pixels"
    measure "zembrask-convert $kind" "$ours" --quiet -o "$work/$kind.pdf" --page-size A4 \
        --grid 1x1 --fit "$work/$kind"
    z=$last
    if [[ $kind == raw ]]; then
        measure "ImageMagick $kind (dcraw_emu)" bash -c "dcraw_emu -w -o 1 -Z - '$file' |
            convert ppm:- -resize '793x1122>' '$work/$kind-im.jpg'"
    else
        measure "ImageMagick $kind" convert "$file" -resize '793x1122>' "$work/$kind-im.jpg"
    fi
    m=$last
    printf '%s: zembrask-convert takes %.2fx the time of ImageMagick\n' "$kind" "$(echo "$z / $m" | bc -l)"
done
