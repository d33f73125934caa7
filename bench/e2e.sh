#!/usr/bin/env bash
# End-to-end benchmark: zembrask-convert (resampled at 96 ppi, with --full-resolution, and
# with the print and small presets: 300 ppi quality 90, 150 ppi quality 75) against img2pdf
# and GraphicsMagick on the same folder of photographs (A4, one image per page, fitted).
# Reports wall time, CPU time (user + system), peak memory and PDF size of each, the ratios
# to img2pdf and of the presets to the default against their targets, and zembrask-convert's
# peak memory for a quarter of the images, which should be about the same (only a few images
# are held at a time). On a busy machine wall times say little: compare the CPU times.
# ZEMBRASK_E2E_REPEAT=N runs every command N times and reports the fastest run of each.
#   bench/e2e.sh [FOLDER]                        JPEG photographs in FOLDER; default: the shared
#                                                benchmark photographs (../shared/bench-photos)
#   bench/e2e.sh --generated [COUNT] [WxH]       COUNT photographs made at WxH from the test
#                                                data; default 20 of 3000x2000 (6 megapixels)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=../shared/bench-photos
if [[ ${1:-} == --generated ]]; then
    folder=
    count=${2:-20}
    size=${3:-3000x2000}
elif [[ -n ${1:-} ]]; then
    folder=$1
fi
[[ -z $folder || -d $folder ]] || { echo "e2e: no folder $folder (try --generated)" >&2; exit 1; }

for tool in img2pdf gm /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool missing (scripts/install-deps.sh)" >&2; exit 1; }
done

# A Release build of the command.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRASK_TESTS=OFF -DZEMBRASK_GUI=OFF >/dev/null
cmake --build build -j2 --target zembrask-convert >/dev/null
convert=build/bin/zembrask-convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photos="$work/photos"
mkdir -p "$photos" "$work/few"

if [[ -n $folder ]]; then
    # Used in place: links only.
    for f in "$folder"/*.jpg "$folder"/*.JPG "$folder"/*.jpeg; do
        [[ -f $f ]] && ln -s "$(realpath "$f")" "$photos/"
    done
    count=$(ls "$photos" | wc -l)
    size="various sizes"
else
    # Real camera pictures from the test data, enlarged to the size asked for and made
    # different from each other, re-encoded as camera JPEGs (quality 92, 4:2:0).
    sources=(tests/data/jpeg/image-rs__cat.jpg tests/data/jpeg/pillow__hopper.jpg)
    for ((i = 0; i < count; i++)); do
        src=${sources[$((i % ${#sources[@]}))]}
        gm convert "$src" -resize "${size}!" -modulate "$((90 + i % 20))" -quality 92 \
            -sampling-factor 2x2 "$photos/$(printf 'photo%03d.jpg' "$i")"
    done
fi
(( count > 0 )) || { echo "e2e: no photographs" >&2; exit 1; }
for f in $(ls "$photos" | head -n $((count / 4 > 0 ? count / 4 : 1))); do cp -P "$photos/$f" "$work/few/"; done

repeat=${ZEMBRASK_E2E_REPEAT:-1}

# measure NAME PDF COMMAND...: prints "NAME wall-seconds cpu-seconds peak-MB PDF-MB": the
# fastest wall time and the least CPU time (user + system) of the repeats, the largest peak
# and the size of the PDF the command writes; sets last, last_cpu and last_mb
measure() {
    local name=$1 pdf=$2 best= best_cpu= peak=0
    shift 2
    for ((r = 0; r < repeat; r++)); do
        /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" ||
            { echo "e2e: $name failed:" >&2; cat "$work/stderr" >&2; exit 1; }
        read -r seconds user sys kb <"$work/time"
        cpu=$(echo "$user + $sys" | bc -l)
        if [[ -z $best ]] || (( $(echo "$seconds < $best" | bc -l) )); then best=$seconds; fi
        if [[ -z $best_cpu ]] || (( $(echo "$cpu < $best_cpu" | bc -l) )); then best_cpu=$cpu; fi
        (( kb > peak )) && peak=$kb
    done
    last=$best
    last_cpu=$best_cpu
    last_mb=$(echo "$peak / 1024" | bc -l)
    printf '%-46s %7.2f s wall %7.2f s cpu %8.1f MB peak %8.1f MB PDF\n' "$name" "$best" \
        "$best_cpu" "$last_mb" "$(echo "$(stat -c %s "$pdf") / 1048576" | bc -l)"
}

mb=$(du -smL "$photos" | cut -f1)
echo "$count photographs of $size ($mb MB of JPEG), A4, one image per page, fitted"
measure "zembrask-convert" "$work/zembrask.pdf" "$convert" --quiet -o "$work/zembrask.pdf" \
    --page-size A4 --grid 1x1 --fit "$photos"
ours=$last
ours_cpu=$last_cpu
ours_mb=$last_mb
measure "zembrask-convert --full-resolution" "$work/full.pdf" "$convert" --quiet \
    -o "$work/full.pdf" --page-size A4 --grid 1x1 --fit --full-resolution "$photos"
full=$last
full_cpu=$last_cpu
full_mb=$last_mb
# The print and small presets of the window.
measure "zembrask-convert --resolution 300 --quality 90" "$work/print.pdf" "$convert" --quiet \
    -o "$work/print.pdf" --page-size A4 --grid 1x1 --fit --resolution 300 --quality 90 "$photos"
print=$last
print_cpu=$last_cpu
measure "zembrask-convert --resolution 150 --quality 75" "$work/small.pdf" "$convert" --quiet \
    -o "$work/small.pdf" --page-size A4 --grid 1x1 --fit --resolution 150 --quality 75 "$photos"
small=$last
small_cpu=$last_cpu
measure "zembrask-convert ($((count / 4 > 0 ? count / 4 : 1)) images)" "$work/few.pdf" \
    "$convert" --quiet -o "$work/few.pdf" --page-size A4 --grid 1x1 --fit "$work/few"
measure "img2pdf" "$work/img2pdf.pdf" img2pdf --pagesize A4 --fit into -o "$work/img2pdf.pdf" \
    "$photos"/*
img2pdf=$last
img2pdf_cpu=$last_cpu
measure "GraphicsMagick" "$work/gm.pdf" gm convert "$photos"/* -resize '793x1122>' -page A4 \
    "$work/gm.pdf"
gm=$last
printf 'zembrask-convert: %.2fx the time of img2pdf (target 0.9x; CPU time %.2fx), %.0f MB (target < 100), 1/%.1f of GraphicsMagick\n' \
    "$(echo "$ours / $img2pdf" | bc -l)" "$(echo "$ours_cpu / $img2pdf_cpu" | bc -l)" "$ours_mb" \
    "$(echo "$gm / $ours" | bc -l)"
printf 'zembrask-convert --full-resolution: %.2fx the time of img2pdf (target 0.5x; CPU time %.2fx), %.0f MB (target < 60)\n' \
    "$(echo "$full / $img2pdf" | bc -l)" "$(echo "$full_cpu / $img2pdf_cpu" | bc -l)" "$full_mb"
printf 'presets: --resolution 300 --quality 90 %.2fx, --resolution 150 --quality 75 %.2fx the time of the default (target 1.2x; CPU time %.2fx, %.2fx)\n' \
    "$(echo "$print / $ours" | bc -l)" "$(echo "$small / $ours" | bc -l)" \
    "$(echo "$print_cpu / $ours_cpu" | bc -l)" "$(echo "$small_cpu / $ours_cpu" | bc -l)"
for pdf in zembrask full print small img2pdf gm; do
    printf '%-28s %8s pages %6.1f MB\n' "$pdf.pdf" "$(pdfinfo "$work/$pdf.pdf" | awk '/^Pages:/ {print $2}')" \
        "$(echo "$(stat -c %s "$work/$pdf.pdf") / 1048576" | bc -l)"
done
