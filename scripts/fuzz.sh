#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) into build-fuzz/ and runs one of them
# for the given number of seconds, starting from its seeds; further libFuzzer flags follow:
#   scripts/fuzz.sh TARGET [SECONDS [FLAGS...]]   e.g. scripts/fuzz.sh fuzz_detect_format 600
# Over a codec library that crashes on its own, -fork=1 -ignore_crashes=1 keeps the run going
# past each crash (every one kept in fuzz/artifacts/).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZEMBRASK_FUZZ=ON -DZEMBRASK_TESTS=OFF -DZEMBRASK_GUI=OFF >/dev/null
cmake --build build-fuzz --target "$target"
work="fuzz/corpus-$target"
mkdir -p "$work" fuzz/artifacts
seeds="fuzz/seeds/$target"
[[ -d "$seeds" ]] || seeds=""
# A dictionary of the format's keywords: fuzz/dicts/TARGET.dict, else the one named by the
# word after "fuzz_" (fuzz_png_reader and fuzz_png_chunks share png.dict).
dict=""
family=${target#fuzz_}
family=${family%%_*}
for candidate in "fuzz/dicts/$target.dict" "fuzz/dicts/$family.dict"; do
    if [[ -f "$candidate" ]]; then
        dict="-dict=$candidate"
        break
    fi
done
build-fuzz/fuzz/"$target" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 \
    -artifact_prefix=fuzz/artifacts/ $dict "$@" "$work" $seeds
