#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says, naming it.
#   scripts/check-format.sh [FILE...]    default: every tracked .cpp and .h file
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# == 0)); then
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        mapfile -t files < <(git ls-files '*.cpp' '*.h')
    else
        mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) \
            -print)
    fi
else
    files=("$@")
fi
if clang-format --dry-run -Werror "${files[@]}" 2>/dev/null; then
    exit 0
fi
echo "check-format: these files differ from .clang-format (run clang-format -i on them):" >&2
for f in "${files[@]}"; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "  $f" >&2
done
exit 1
