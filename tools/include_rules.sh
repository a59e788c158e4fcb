#!/bin/sh
# Checks that each folder of src/ includes only the project headers its layer may use: the
# numeric core nothing above it, the sky nothing of the console, the rooms of the program what
# their table allows (reports never the chart program, the window or the page). Prints each
# include that breaks the rule and exits 1; exits 0 when there is none.
# Usage: tools/include_rules.sh [SOURCE_DIR]
cd "${1:-$(dirname "$0")/..}" || exit 2
core="numbers data time geometry ephemeris optics"

# The folders a folder of src/ may include from, besides its own.
allowed() {
    case $1 in
        numbers) echo "numbers" ;;
        data | time | geometry | ephemeris | optics) echo "$core" ;;
        sky) echo "$core sky" ;;
        console) echo "$core sky console" ;;
        chart) echo "$core sky console chart" ;;
        platform) echo "$core sky console platform" ;;
        cli) echo "$core sky cli" ;;
        settings) echo "$core sky cli settings platform/atomic_file.h platform/file_lock.h
                         platform/input_file.h platform/star_file_input.h" ;;
        interactive) echo "$core sky console chart platform cli settings interactive" ;;
        reports) echo "$core sky cli settings reports platform/time_zone.h" ;;
        detection) echo "detection" ;;
        identify) echo "identify" ;;
        identify_command) echo "$core sky cli console platform detection identify identify_command" ;;
        app) echo "$core sky console chart platform cli settings interactive reports identify_command app" ;;
    esac
}

status=0
for dir in src/*/; do
    room=$(basename "$dir")
    rules=$(allowed "$room")
    [ -n "$rules" ] || { echo "src/$room: a folder without include rules"; status=1; continue; }
    # Every project include: "folder/...". Generated headers (no folder) are open to all.
    grep -rHn --include='*.h' --include='*.cpp' '^#include "[a-z_]*/' "$dir" |
        while IFS= read -r line; do
            header=$(printf '%s\n' "$line" | sed 's/.*#include "\([^"]*\)".*/\1/')
            ok=0
            for rule in $rules; do
                case $header in
                    "$rule" | "$rule"/*) ok=1 ;;
                esac
            done
            [ $ok = 1 ] || echo "$line: src/$room may not include $header"
        done
done | grep . && status=1
exit $status
