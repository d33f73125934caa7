#!/usr/bin/env bash
# Installs what is missing, builds Release into build/ and starts Zembrask.
# With arguments, runs the batch command zembrask-convert with them instead.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
(
    cd "$here"
    scripts/install-deps.sh
    # GUI on explicitly: a benchmark may have configured build/ without it.
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRASK_TESTS=OFF -DZEMBRASK_GUI=ON >/dev/null
    cmake --build build -j"$(nproc)" >&2
)
if (($# > 0)); then
    exec "$here/build/bin/zembrask-convert" "$@"
fi
exec "$here/build/bin/zembrask"
