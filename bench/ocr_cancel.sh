#!/usr/bin/env bash
# How soon Ctrl-C stops zembrask-convert while Tesseract recognises a page: dense A4 pages
# of text at 300 dpi, SIGINT sent once recognition has run for a while, the time from the
# signal to the process's end measured for each run. The runs of each mode (plain --ocr, and
# with --ocr-rotate --ocr-deskew, whose orientation detection Tesseract cannot be asked to
# leave) send it at times spread evenly over the first SPAN seconds, so that some land in
# the layout analysis and some in the reading of words. Also checks that nothing was written
# and that the exit status is 130.
#   bench/ocr_cancel.sh [RUNS] [SPAN]     (default 6 runs per mode, 3 s)
# ZEMBRASK_CONVERT=PATH measures that binary instead of a Release build's.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-6}
span=${2:-3}
source bench/release_convert.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
line="archive invoice letter receipt search document scanner paper office number account"
text=$(for ((i = 0; i < 40; ++i)); do echo "$line"; done)
for p in 1 2 3 4; do
    convert -size 2480x3508 xc:white -units PixelsPerInch -density 300 -font "$font" \
        -pointsize 11 -fill black -annotate +200+300 "$text" -colorspace Gray "$work/page$p.png"
done
for mode in "--ocr eng" "--ocr eng --ocr-rotate --ocr-deskew"; do
    worst=0
    for ((r = 0; r < runs; ++r)); do
        delay=$(echo "scale=3; $span * $r / $runs" | bc)
        rm -f "$work/out.pdf"
        # shellcheck disable=SC2086 # the mode is several options
        "$convert_cmd" --progress $mode -o "$work/out.pdf" "$work"/page?.png 2>"$work/err" &
        pid=$!
        until grep -q "recognising text" "$work/err" 2>/dev/null; do sleep 0.02; done
        sleep "$delay"
        start=$(date +%s.%N)
        kill -INT "$pid"
        status=0
        wait "$pid" || status=$?
        end=$(date +%s.%N)
        took=$(echo "$end - $start" | bc)
        left=$(ls "$work" | grep -c -v -E '^(page[0-9]\.png|err)$' || true)
        printf '%s, signal at %.2f s: stopped %.3f s after SIGINT, exit status %d, files left %d\n' \
            "$mode" "$delay" "$took" "$status" "$left"
        if (($(echo "$took > $worst" | bc))); then worst=$took; fi
    done
    printf '%s: slowest stop %.3f s\n' "$mode" "$worst"
done
