#!/usr/bin/env bash
# The image list with 1,000 photographs: a Release build of the list benchmark, run under the
# offscreen platform (or the display when one is set). Prints the time until the grid is
# filled, until every thumbnail is shown, the longest event-loop stalls while adding and while
# thumbnails arrive, and the peak memory. The images are linked into a temporary folder; the
# originals are never touched.
#   bench/image_list.sh [FOLDER] [COUNT]   default: the shared benchmark photographs, 1000
#   bench/image_list.sh --huge WORKDIR [COUNT]
#       COUNT (default 50) huge files added at once, cycling through four made row by row in
#       WORKDIR/list (bench/huge_input; kept, so a second run skips making them): a
#       96-megapixel LZW RGB TIFF in strips, a 100-megapixel tiled one, a 1-gigapixel 1-bit
#       Group 4 TIFF and a 48-megapixel 16-bit PNG.
# ZEMBRASK_LIST_SCREENSHOT=FILE.png saves the window once every thumbnail is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
huge=
if [[ ${1:-} == --huge ]]; then
    huge=${2:?usage: bench/image_list.sh --huge WORKDIR [COUNT]}
    shift 2
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRASK_TESTS=OFF \
      -DZEMBRASK_BENCH=ON -DZEMBRASK_GUI=ON >/dev/null
cmake --build build-bench -j2 --target bench_image_list ${huge:+huge_input} >/dev/null

if [[ -n $huge ]]; then
    folder=$huge/list
    count=${1:-50}
    mkdir -p "$folder"
    inputs=(
        "rgb_96mp.tif rgb 12000 8000 --strip-rows 16"
        "tiled_100mp.tif rgb 10000 10000 --tile 256"
        "drawing_1gp.tif drawing 40000 25000 --strip-rows 256"
        "rgb16_48mp.png png16 8000 6000"
    )
    for line in "${inputs[@]}"; do
        read -r name kind w h rest <<<"$line"
        if [[ ! -s $folder/$name ]]; then
            # shellcheck disable=SC2086
            build-bench/bench/huge_input "$kind" "$w" "$h" "$folder/$name.part" $rest
            mv "$folder/$name.part" "$folder/$name"
        fi
    done
else
    folder=${1:-../shared/bench-photos}
    count=${2:-1000}
fi
[[ -d $folder ]] || { echo "image_list: no folder $folder" >&2; exit 1; }
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} build-bench/bench/bench_image_list "$folder" "$count"
