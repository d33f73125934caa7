#!/usr/bin/env bash
# Starts the application under Xvfb and saves a screenshot of every page, of the wait window
# and of the about box. Usage: tests/screenshots.sh [BUILD_DIR] [OUT_DIR] [PHOTOS_DIR] [WxH]
# (default build-test and build-test/screenshots); with PHOTOS_DIR also the image list and its
# thumbnails holding those photographs (an empty PHOTOS_DIR leaves them out); with WxH the
# window is made that large. SCREEN sets Xvfb's screen (default 1024x768x24; larger for a
# large window or QT_SCALE_FACTOR=2).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-test}"
out="${2:-$build/screenshots}"
cmake --build "$build" --target zembrask_screenshots >/dev/null
mkdir -p "$out"
QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
    xvfb-run -a -s "-screen 0 ${SCREEN:-1024x768x24}" "$build/bin/zembrask_screenshots" "$out" \
    ${3+"$3"} ${4:+"$4"}
echo "screenshots in $out"
