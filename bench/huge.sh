#!/usr/bin/env bash
# Huge images: time and peak memory of zembrask-convert (default and --full-resolution) beside
# img2pdf --pillow-limit-break, on inputs made here row by row (bench/huge_input.cpp):
#   a0_g4.tif        20000 x 28000 1-bit Group 4, one strip (an A0 drawing at 600 dpi)
#   gigapixel_1b.tif 40000 x 25000 1-bit Group 4, strips of 256 rows
#   rgb_192mp.tif    16000 x 12000 8-bit RGB, LZW, strips of 16 rows
#   rgb16_100mp.png  10000 x 10000 16-bit RGB, non-interlaced
#   drawing_1b.png   40000 x 25000 1-bit grey, non-interlaced (a gigapixel line drawing)
#   drawing_1b.pbm   40000 x 25000 1-bit binary PBM
#   tiled_300mp.tif  20000 x 15000 8-bit RGB, LZW, 256 x 256 tiles
#   rgb_100mp.bmp    10000 x 10000 24-bit BMP, rows stored bottom-up
#   rgb16_100mp.ppm  10000 x 10000 16-bit binary PPM
#   rgb_100mp.psd    10000 x 10000 8-bit RGB PSD, RLE merged picture
#   rgb_100mp.jp2    10000 x 10000 lossy JPEG 2000, 1024 x 1024 tiles, 6 levels
# Targets: each converts in both modes under 300 MB; the A0 page with --full-resolution in
# under 0.5 s, its Group 4 data unchanged (pdfimages -list: ccitt); the 192-megapixel TIFF
# under 3 s by default, under 25 s at full resolution.
#   bench/huge.sh [WORKDIR]   inputs are kept in WORKDIR (default: a temporary folder) so a
#                             second run skips making them; they take about 2.9 GB.
# ZEMBRASK_HUGE_ONLY=NAME runs one input (or several, separated by spaces);
# ZEMBRASK_HUGE_RUNS="default img2pdf" runs only those of default, full-resolution and img2pdf;
# ZEMBRASK_HUGE_NO_IMG2PDF=1 leaves img2pdf out; ZEMBRASK_HUGE_IMG2PDF_LIMIT=SECONDS (default
# 600) stops an img2pdf run that takes longer, reported as stopped. CPU seconds (user + system) are reported beside
# the wall-clock ones, as the machine may be shared.
# On a busy machine the times are upper bounds.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in /usr/bin/time pdfimages; do
    command -v "$tool" >/dev/null || { echo "huge: $tool missing (scripts/install-deps.sh)" >&2; exit 1; }
done

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRASK_TESTS=OFF -DZEMBRASK_GUI=OFF \
    -DZEMBRASK_BENCH=ON >/dev/null
cmake --build build -j2 --target zembrask-convert huge_input >/dev/null
convert=build/bin/zembrask-convert
make_input=build/bench/huge_input

work=${1:-}
if [[ -z $work ]]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

inputs=(
    "a0_g4.tif drawing 20000 28000"
    "gigapixel_1b.tif drawing 40000 25000 --strip-rows 256"
    "rgb_192mp.tif rgb 16000 12000 --strip-rows 16"
    "rgb16_100mp.png png16 10000 10000"
    "drawing_1b.png png1 40000 25000"
    "drawing_1b.pbm pbm 40000 25000"
    "tiled_300mp.tif rgb 20000 15000 --tile 256"
    "rgb_100mp.bmp bmp 10000 10000"
    "rgb16_100mp.ppm ppm16 10000 10000"
    "rgb_100mp.psd psd 10000 10000"
    "rgb_100mp.jp2 jp2 10000 10000 --tile 1024"
)
# Whether NAME is among the inputs ZEMBRASK_HUGE_ONLY asks for (all when unset).
wanted() {
    [[ -z ${ZEMBRASK_HUGE_ONLY:-} || " $ZEMBRASK_HUGE_ONLY " == *" $1 "* ]]
}
for line in "${inputs[@]}"; do
    read -r name kind w h rest <<<"$line"
    wanted "$name" || continue
    if [[ ! -s $work/$name ]]; then
        # shellcheck disable=SC2086
        "$make_input" "$kind" "$w" "$h" "$work/$name" $rest
    fi
done

# Runs a command under /usr/bin/time -v; prints "seconds cpu-seconds peak-MB status".
measure() {
    local log=$work/time.log
    local status=0
    /usr/bin/time -v -o "$log" "$@" >"$work/out.log" 2>&1 || status=$?
    local wall cpu peak
    cpu=$(awk -F': ' '/User time|System time/ {t += $2} END {printf "%.2f", t}' "$log")
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$log" |
        awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }')
    peak=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$log")
    echo "$wall $cpu $peak $status"
}

img2pdf_limit=${ZEMBRASK_HUGE_IMG2PDF_LIMIT:-600}
printf '%-18s %-16s %9s %9s %9s %s\n' input run seconds cpu_s peak_MB result
for line in "${inputs[@]}"; do
    read -r name kind w h rest <<<"$line"
    wanted "$name" || continue
    file=$work/$name
    for run in ${ZEMBRASK_HUGE_RUNS:-default full-resolution img2pdf}; do
        pdf=$work/out-$run.pdf
        rm -f "$pdf"
        case $run in
        default) read -r s c m st < <(measure "$convert" --quiet -o "$pdf" "$file") ;;
        full-resolution) read -r s c m st < <(measure "$convert" --quiet --full-resolution -o "$pdf" "$file") ;;
        img2pdf)
            [[ -n ${ZEMBRASK_HUGE_NO_IMG2PDF:-} ]] && continue
            command -v img2pdf >/dev/null || continue
            read -r s c m st < <(measure timeout "$img2pdf_limit" \
                img2pdf --pillow-limit-break -o "$pdf" "$file") ;;
        esac
        result="failed ($st): $(head -c 200 "$work/out.log" | tr '\n' ' ')"
        [[ $run == img2pdf && $st == 124 ]] && result="stopped after $img2pdf_limit s"
        if [[ $st == 0 && -s $pdf ]]; then
            result="ok, $(($(stat -c %s "$pdf") / 1024)) KB, $(pdfimages -list "$pdf" 2>/dev/null |
                awk 'NR > 2 {print $4 "x" $5 " " $6 " " $9; exit}')"
        fi
        printf '%-18s %-16s %9s %9s %9s %s\n' "$name" "$run" "$s" "$c" "$m" "$result"
    done
done
