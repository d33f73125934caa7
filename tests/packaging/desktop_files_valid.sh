#!/usr/bin/env bash
# The desktop entry and the AppStream data pass the freedesktop validators, and the entry's
# MimeType lists the type the shared MIME database gives each image extension the program
# reads (the list in the bash completion, itself checked against the reader registry), so
# file managers offer "Open With Zembrask" for all of them.
# Usage: desktop_files_valid.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
desktop=$source_dir/resources/zembrask.desktop
failed=0

report=$(desktop-file-validate "$desktop" 2>&1) || true
if grep -E 'error|warning' <<<"$report"; then failed=1; fi
appstreamcli validate --no-net "$source_dir/packaging/org.zembrask.Zembrask.metainfo.xml" ||
    failed=1

listed=";$(sed -n 's/^MimeType=//p' "$desktop")"
extensions=$(sed -n "s/^ *images+*='|*\([a-z0-9|]*\)'$/\1/p" \
    "$source_dir/packaging/completion/zembrask-convert.bash" | paste -sd'|')
[[ $extensions == *jpg*heic* ]] || { echo "no image extensions in the bash completion"; exit 1; }
# "extension type" for each extension in the shared MIME database (globs2 lines are
# weight:type:glob). An extension shared with other kinds of file (.vst, also Visio's)
# needs only its image type.
pairs=$(awk -F: -v wanted="$extensions" '
    BEGIN { n = split(wanted, list, "|"); for (i = 1; i <= n; i++) want["*." list[i]] = 1 }
    { glob = tolower($3) }
    glob in want { ext = substr(glob, 3); types[ext] = types[ext] " " $2; count[ext]++ }
    END {
        for (ext in types) {
            m = split(types[ext], t, " ")
            for (i = 1; i <= m; i++)
                if (count[ext] == 1 || t[i] ~ /^image\//) print ext, t[i]
        }
    }' /usr/share/mime/globs2 | sort)
while read -r extension type; do
    if [[ $listed != *";$type;"* ]]; then
        echo "*.$extension is $type, which MimeType in resources/zembrask.desktop lacks"
        failed=1
    fi
done <<<"$pairs"
exit $failed
