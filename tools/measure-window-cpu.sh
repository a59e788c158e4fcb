#!/usr/bin/env bash
# What the animating window costs: starts a virtual X server, opens the chart in a window at
# each given window scale, lets it animate, and prints the share of one core the program used
# over the measured seconds (user and system time from /proc/PID/stat; the X server's own work
# is not counted, as a real display's would not be).
#
# Usage: tools/measure-window-cpu.sh [PROGRAM] [SECONDS] [SCALE...]
#   PROGRAM  default build/uranus-finder;  SECONDS  default 10;  SCALE  default 1 2 3
# Extra options for the program go in UF_ARGS (default: the chart animating at the default rate
# of 60 passes a second, one-hour step, from a fixed instant); keys typed into the window before
# the measurement (xdotool key names, e.g. UF_KEYS=p to measure the pause) in UF_KEYS.
set -eu
program=${1:-build/uranus-finder}
seconds=${2:-10}
shift $(($# > 2 ? 2 : $#))
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(1 2 3)
args=${UF_ARGS:---start 2026-12-22T21:00 --step-hours 1}
[ -x "$program" ] || { echo "no program at $program (make build first)" >&2; exit 2; }

work=$(mktemp -d /tmp/uranus-measure.XXXXXX)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A screen large enough for scale 3 (1920x1440) with room to spare.
Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"

ticks_per_second=$(getconf CLK_TCK)
# User plus system time of process $1 in clock ticks (fields 14 and 15 of /proc/PID/stat; the
# command name in field 2 may hold blanks, so count from the closing parenthesis).
cpu_ticks() {
    local rest
    rest=$(sed 's/^.*) //' "/proc/$1/stat")
    set -- $rest
    echo $((${12} + ${13}))
}

echo "scale  cpu % of one core over ${seconds} s"
for scale in "${scales[@]}"; do
    # shellcheck disable=SC2086
    "$program" --window-scale "$scale" $args >"$work/program.log" 2>&1 &
    program_pid=$!
    sleep 2  # the window opens and the first full picture is drawn
    kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log" >&2; exit 1; }
    if [ -n "${UF_KEYS:-}" ]; then
        # shellcheck disable=SC2086
        xdotool key --delay 50 $UF_KEYS
        sleep 1
    fi
    before=$(cpu_ticks "$program_pid")
    sleep "$seconds"
    after=$(cpu_ticks "$program_pid")
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    awk -v s="$scale" -v t=$((after - before)) -v hz="$ticks_per_second" -v sec="$seconds" \
        'BEGIN { printf "%5d  %.2f\n", s, 100 * t / hz / sec }'
done
