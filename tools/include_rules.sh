#!/bin/sh
# Checks that each folder of src/ includes only the project headers its layer may use: the
# numeric core nothing above it, the sky nothing of the console, the rooms of the program what
# their table allows (reports never the chart program, the window or the page). Prints each
# include that breaks the rule and exits 1; exits 0 when there is none.
# Usage: tools/include_rules.sh [SOURCE_DIR]            the includes checked
#        tools/include_rules.sh --table [SOURCE_DIR]    the rules as README.md's table
#        tools/include_rules.sh --readme [SOURCE_DIR]   README.md's table checked against them
script="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
mode=check
case $1 in
    --table | --readme) mode=${1#--}; shift ;;
esac
cd "${1:-$(dirname "$0")/..}" || exit 2
core="numbers data time geometry ephemeris optics"

# The folders a folder of src/ may include from, besides its own.
allowed() {
    case $1 in
        numbers) echo "numbers" ;;
        data) echo "numbers data" ;;  # the tables, below the arithmetic that reads them
        time | geometry | ephemeris | optics) echo "$core" ;;
        sky) echo "$core sky" ;;
        console) echo "$core sky console" ;;
        chart) echo "$core sky console chart" ;;
        print) echo "$core sky console chart print" ;;
        platform) echo "$core sky console platform print/page_items.h" ;;
        cli) echo "$core sky cli" ;;
        settings) echo "$core sky cli settings platform/atomic_file.h platform/file_lock.h
                         platform/input_file.h platform/star_file_input.h" ;;
        interactive) echo "$core sky console chart platform cli settings interactive" ;;
        reports) echo "$core sky chart print cli settings reports platform/time_zone.h
                        platform/star_file_input.h" ;;
        detection) echo "detection" ;;
        identify) echo "$core identify" ;;
        identify_command) echo "$core sky cli settings console platform detection identify identify_command" ;;
        app) echo "$core sky console chart print platform cli settings interactive reports identify_command app" ;;
    esac
}

# The rules as a Markdown table, one row a folder in the order of `allowed` (bottom up): what it
# may include besides its own files.
table() {
    echo "| folder | may include, besides its own files |"
    echo "|---|---|"
    rooms=$(sed -n '/^allowed() {$/,/^}$/s/^ *\([a-z_ |]*\)) echo.*/\1/p' "$script" | tr '|' ' ')
    for room in $rooms; do
        others=""
        for rule in $(allowed "$room"); do
            [ "$rule" = "$room" ] || others="$others${others:+, }\`$rule\`"
        done
        echo "| \`src/$room\` | ${others:-nothing of the project} |"
    done
}

if [ "$mode" = table ]; then
    table
    exit 0
fi
if [ "$mode" = readme ]; then
    # README.md's table: the lines between its two markers.
    written=$(sed -n '/^<!-- include rules -->$/,/^<!-- end of the include rules -->$/p' README.md |
        sed '1d;$d')
    made=$(table)
    if [ "$written" != "$made" ]; then
        echo "README.md's table of includes (between <!-- include rules --> and <!-- end of the"
        echo "include rules -->) is not that of the rules; tools/include_rules.sh --table writes:"
        echo "$made"
        exit 1
    fi
    exit 0
fi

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
