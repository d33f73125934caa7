#!/usr/bin/env bash
# Configures a test build (clang, AddressSanitizer + UndefinedBehaviorSanitizer, warnings as
# errors, libFuzzer targets) into the folder given (default build-test).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-test}
cmake -S . -B "$dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZEMBRASK_SANITIZE=ON -DZEMBRASK_WERROR=ON -DZEMBRASK_FUZZ=ON -DZEMBRASK_TESTS=ON >/dev/null
