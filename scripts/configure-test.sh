#!/usr/bin/env bash
# Configures a test build (AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors)
# into the folder given (default build-test). The libFuzzer targets are not part of it:
# scripts/fuzz.sh builds and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-test}
cmake -S . -B "$dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZEMBRASK_SANITIZE=ON -DZEMBRASK_WERROR=ON -DZEMBRASK_TESTS=ON >/dev/null
