#!/usr/bin/env bash
# Every option that `zembrask-convert --help` lists appears in the manual page and in the
# bash and zsh completion, so they stay in step with the command.
# Usage: help_options_documented.sh ZEMBRASK_CONVERT SOURCE_DIR
set -euo pipefail
convert=$1
packaging=$2/packaging
help=$("$convert" --help)
mapfile -t options < <(grep -oP '(?<![\w-])--?[a-z][a-z0-9-]*' <<<"$help" | sort -u)
((${#options[@]} > 30)) || { echo "too few options found in --help: ${options[*]}"; exit 1; }

missing=0
for option in "${options[@]}"; do
    word=${option//-/\\-} # the option as troff writes it
    page=$packaging/man/zembrask-convert.1
    if ! grep -qP "(?<![a-z\\\\-])\Q$word\E(?![a-z]|\\\\-)" "$page"; then
        echo "$option: not in packaging/man/zembrask-convert.1"
        missing=1
    fi
    for completion in completion/zembrask-convert.bash completion/_zembrask-convert; do
        if ! grep -qP "(?<![a-z-])\Q$option\E(?![a-z-])" "$packaging/$completion"; then
            echo "$option: not in packaging/$completion"
            missing=1
        fi
    done
done
exit $missing
