#!/usr/bin/env bash
# How soon zembrask-convert stops when sent SIGINT (Ctrl-C) in the middle of one huge image,
# and that it leaves no PDF behind. Inputs come from bench/huge_input (bench/huge.sh keeps
# them in its WORKDIR).
#   bench/cancel_huge.sh FILE [DELAY_SECONDS [OPTIONS...]]
# e.g. bench/cancel_huge.sh /tmp/huge/rgb_192mp.tif 3 --full-resolution
# Prints the seconds from the signal to the exit, and the exit status (130 when stopped).
set -euo pipefail
cd "$(dirname "$0")/.."
file=${1:?usage: bench/cancel_huge.sh FILE [DELAY_SECONDS [OPTIONS...]]}
delay=${2:-3}
shift $(($# < 2 ? $# : 2))

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRASK_TESTS=OFF -DZEMBRASK_GUI=OFF \
    -DZEMBRASK_BENCH=ON >/dev/null
cmake --build build -j2 --target zembrask-convert >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pdf=$work/out.pdf
build/bin/zembrask-convert --quiet "$@" -o "$pdf" "$file" 2>"$work/err.log" &
pid=$!
sleep "$delay"
if ! kill -0 "$pid" 2>/dev/null; then
    echo "cancel_huge: the conversion ended before the signal; give a shorter delay" >&2
    exit 1
fi
start=$(date +%s.%N)
kill -INT "$pid"
status=0
wait "$pid" || status=$?
end=$(date +%s.%N)
left=$(find "$work" -name '*.pdf*' | wc -l)
printf 'stopped %.2f s after SIGINT, exit status %d, PDF files left: %d\n' \
    "$(echo "$end - $start" | bc)" "$status" "$left"
