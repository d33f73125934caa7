#!/usr/bin/env bash
# Fails when a folder includes from a layer it may not reach: the arrows point one way
# (app, cli -> conversion -> pdflib -> pdfengine; conversion -> imageinput; pdfengine,
# imageinput -> codecs, platform; platform -> codecs for the font tables), and nothing outside
# app/ includes a Qt header.
#   scripts/check-layers.sh [ROOT]    default: the project folder
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

declare -A allowed=(
    [platform]="codecs"
    [codecs]=""
    [pdfengine]="codecs platform"
    [pdflib]="pdfengine platform"
    [imageinput]="codecs platform"
    [conversion]="pdflib imageinput platform"
    [app]="conversion"
    [cli]="conversion platform"
)

status=0
for folder in "${!allowed[@]}"; do
    [[ -d "$folder" ]] || continue
    while IFS=: read -r file line target; do
        [[ "$target" == "$folder" ]] && continue
        [[ " ${allowed[$folder]} " == *" $target "* ]] && continue
        [[ -v "allowed[$target]" ]] || continue
        echo "check-layers: $file:$line: $folder/ may not include from $target/" >&2
        status=1
    done < <(grep -rnoE --include='*.cpp' --include='*.h' '^#include "[a-z]+/' "$folder" |
        sed -E 's|^([^:]+):([0-9]+):#include "([a-z]+)/$|\1:\2:\3|')
    if [[ "$folder" != app ]]; then
        while IFS= read -r hit; do
            echo "check-layers: $hit: only app/ includes Qt" >&2
            status=1
        done < <(grep -rnE --include='*.cpp' --include='*.h' '^#include <Q[A-Za-z]*>' "$folder" || true)
    fi
done
exit $status
