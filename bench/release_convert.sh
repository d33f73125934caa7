# Sourced by the benchmarks: sets convert_cmd to $ZEMBRASK_CONVERT, or to a Release build of
# zembrask-convert made in build/.
convert_cmd=${ZEMBRASK_CONVERT:-}
if [[ -z $convert_cmd ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRASK_TESTS=OFF -DZEMBRASK_GUI=OFF >/dev/null
    cmake --build build -j2 --target zembrask-convert >/dev/null
    convert_cmd=build/bin/zembrask-convert
fi
