#!/bin/sh
# Checks that every C++ file of the repository is as clang-format-14 writes it under the
# repository's .clang-format. Lists the files that are not and exits 1; `tools/format_check.sh
# --fix` formats them in place.
cd "$(dirname "$0")/.." || exit 2
files=$(git ls-files '*.h' '*.cpp' '*.cc' '*.h.in')
if [ "$1" = "--fix" ]; then
    echo "$files" | xargs clang-format-14 -i
    exit 0
fi
bad=0
for file in $files; do
    if ! clang-format-14 --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file (tools/format_check.sh --fix)"
        bad=1
    fi
done
exit $bad
