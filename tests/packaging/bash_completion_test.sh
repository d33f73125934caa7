#!/usr/bin/env bash
# The bash completion of zembrask-convert offers options, fixed values, and as inputs
# only image files (in any letter case) and folders.
# Usage: bash_completion_test.sh SOURCE_DIR
set -uo pipefail
source "$1/packaging/completion/zembrask-convert.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir "scans 2024"
touch photo.jpg SCAN.TIF "two words.heic" notes.txt album.pdf default.xml

failed=0
# expect WORDS... -- EXPECTED: completing the last word gives EXPECTED (sorted, | between)
expect() {
    local words=() expected
    while [[ $1 != -- ]]; do words+=("$1"); shift; done
    expected=$2
    COMP_WORDS=(zembrask-convert "${words[@]}")
    COMP_CWORD=${#words[@]}
    COMPREPLY=()
    _zembrask_convert 2>/dev/null
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd'|')
    if [[ $got != "$expected" ]]; then
        echo "zembrask-convert ${words[*]}: got '$got', expected '$expected'"
        failed=1
    fi
}

expect "" -- "SCAN.TIF|photo.jpg|scans 2024|two words.heic"
expect --page-s -- "--page-size"
expect --page-size a -- "a3|a4|a5"
expect --if-exists "" -- "ask|overwrite|timestamp"
expect --encrypt aes -- "aes-128|aes-256"
expect --watermark-style bold,it -- "bold,italic"
expect -o "" -- "album.pdf|scans 2024"
expect --profile "" -- "default.xml|scans 2024"
expect --grid "" -- ""
expect photo.jpg --no-r -- "--no-rotate"
exit $failed
