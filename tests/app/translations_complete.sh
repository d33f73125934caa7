#!/usr/bin/env bash
# Every text of the window has a translation in every language: lupdate reads app/ into
# copies of the .ts files, and a text it finds untranslated ("unfinished") or no longer in
# the code ("vanished", "obsolete") fails the test. `cmake --build BUILD --target
# update_translations` takes new texts in; then translate them in each .ts file.
# Usage: translations_complete.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$source_dir"/app/translations/zembrask_*.ts; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    "$lupdate" -silent -locations none -extensions cpp,h "$source_dir/app" -ts "$copy" 2>/dev/null
    if grep -n -E 'type="(unfinished|vanished|obsolete)"|<translation></translation>|<translation/>' \
        "$copy" >&2; then
        echo "$(basename "$ts") has texts without a translation (lines above)" >&2
        status=1
    fi
done
exit $status
