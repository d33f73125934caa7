#!/usr/bin/env bash
# The image list with 1,000 photographs: a Release build of the list benchmark, run under the
# offscreen platform (or the display when one is set). Prints the time until the grid is
# filled, until every thumbnail is shown, the longest event-loop stall and the peak memory.
# The photographs are linked into a temporary folder; the originals are never touched.
#   bench/image_list.sh [FOLDER] [COUNT]   default: the shared benchmark photographs, 1000
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-../shared/bench-photos}
count=${2:-1000}
[[ -d $folder ]] || { echo "image_list: no folder $folder" >&2; exit 1; }

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRASK_TESTS=OFF \
      -DZEMBRASK_BENCH=ON -DZEMBRASK_GUI=ON >/dev/null
cmake --build build-bench -j2 --target bench_image_list >/dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} build-bench/bench/bench_image_list "$folder" "$count"
