#!/usr/bin/env bash
# Builds the threaded parts and their suites with ThreadSanitizer into the folder given
# (default build-tsan) and runs them: the row deflater, reading ahead, conversions side by
# side, the default font's registration, the window's thumbnails and its conversion runner.
# A data race fails the run.
#   scripts/tsan.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-tsan}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZEMBRASK_TSAN=ON -DZEMBRASK_WERROR=ON -DZEMBRASK_TESTS=ON >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target thread_tests app_logic_tests app_conversion_tests
# Qt is not built with the sanitizer: what it does itself is left out
# (ignore_noninstrumented_modules), and app/thread_handoff.h marks where it hands our work
# between threads. The conversion tests start checkers with fork and exec.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 \
die_after_fork=0 ${TSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
"$dir"/bin/thread_tests \
    --gtest_filter='PngRowDeflater.*:ImagePrefetcher.*:StreamedPage.*:DriverThreads.*:Facade*'
"$dir"/bin/app_logic_tests
"$dir"/bin/app_conversion_tests
