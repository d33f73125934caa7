#!/usr/bin/env bash
# Starts the application as a desktop entry would (`zembrask a.jpg b.png`) under Xvfb with a
# fresh home folder, presses Return and checks that the PDF it writes at the default output
# place passes qpdf --check. Usage: tests/desktop_return_key.sh PATH_TO_ZEMBRASK
set -euo pipefail
if [[ "${ZEMBRASK_UNDER_XVFB:-}" != 1 ]]; then
    exec env ZEMBRASK_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
app="$(realpath "$1")"
data="$(cd "$(dirname "$0")/data" && pwd)"
home=$(mktemp -d)
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export HOME="$home"
unset XDG_DOCUMENTS_DIR XDG_CONFIG_HOME
export QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
cp "$data/jpeg/pillow__hopper.jpg" "$home/a.jpg"
cp "$data/png/pngsuite__basi2c08.png" "$home/b.png"

"$app" "$home/a.jpg" "$home/b.png" &
pid=$!
timeout 60 xdotool search --sync --onlyvisible --name '^Zembrask$' >/dev/null
sleep 1
xdotool key --clearmodifiers Return
pdf=""
for _ in $(seq 1 240); do
    # The folder appears only once the conversion has begun.
    pdf=$(find "$home/My PDF" -maxdepth 1 -name '*.pdf' 2>/dev/null | head -n 1 || true)
    [[ -n "$pdf" ]] && break
    sleep 0.5
done
[[ -n "$pdf" ]] || { echo "no PDF written in $home/My PDF" >&2; exit 1; }
qpdf --check "$pdf" >/dev/null
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[[ "$pages" == 2 ]] || { echo "expected 2 pages, found $pages" >&2; exit 1; }
echo "ok: ${pdf##*/} with 2 pages passes qpdf --check"
