#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-test/, runs every test, runs the threaded parts under
# ThreadSanitizer, then builds the Debian package into build-deb/ and tries it (installed, run
# and removed).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/configure-test.sh build-test
cmake --build build-test -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Every checker is installed above: a test may not skip for want of one.
export ZEMBRASK_REQUIRE_TOOLS=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd build-test
ctest --output-on-failure -j"$(nproc)"
cd ..
# Data races in the threaded parts, in a ThreadSanitizer build of its own (build-tsan/).
scripts/tsan.sh build-tsan
tests/packaging/package_test.sh build-deb
