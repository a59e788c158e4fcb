#!/usr/bin/env bash
# The window test: starts a virtual X server, runs window-probe in a real SDL window, types keys
# into it with xdotool, and checks what the program received and showed. A second run checks
# that the end of the window (SDL's quit event, here raised by SIGTERM) ends the program with
# status 0; a third checks the night palette of pure reds; a fourth animates and compares the
# window's pixels with the raster after resizes and full screen; a fifth shows the chart itself
# at night with labels and compares the window's pixels with its headless screenshot, and a sixth
# does so after eight zooms in, the disc and ring clipped to the box.
#
# Usage: window_test.sh PATH/TO/window-probe PATH/TO/uranus-finder
set -u
probe=$1
program=$2
chart_pid=
work=$(mktemp -d /tmp/uranus-window-test.XXXXXX)
xvfb_pid=
probe_pid=

cleanup() {
    [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
    [ -n "$chart_pid" ] && kill "$chart_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    if [ -n "${KEEP_WINDOW_TEST:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
    echo "window test: $*" >&2
    for f in "$work"/*.log "$work"/run*/*; do
        [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }
    done
    exit 1
}

# Waits up to $2 seconds for file $1 to exist and be non-empty.
wait_for_file() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds for process $1 to end; its status goes to $probe_status.
wait_for_exit() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            probe_status=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The server picks a free display itself (-displayfd), so parallel runs do not collide.
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for_file "$work/display" 10 || fail "Xvfb did not start"
export DISPLAY=":$(tr -d '\n' <"$work/display")"

# Run 1: a line of two numbers with Backspace editing, then single keys, q ends it.
mkdir "$work/run1"
"$probe" "$work/run1" >"$work/probe1.log" 2>&1 &
probe_pid=$!
wait_for_file "$work/run1/ready" 20 || fail "the window did not open"
xdotool type --delay 20 "3,x" || fail "xdotool failed"
xdotool key --delay 20 BackSpace
xdotool type --delay 20 "4"
xdotool key --delay 20 Return Up F1 Escape Tab BackSpace
xdotool type --delay 20 "a%"
xdotool key --delay 20 q
wait_for_exit "$probe_pid" 30 || fail "the probe did not end after q"
probe_pid=
[ "$probe_status" -eq 0 ] || fail "the probe ended with status $probe_status"

expected_keys=$'0 56\n0 33\n27\n9\n8\n97\n37'
[ "$(cat "$work/run1/keys.txt")" = "$expected_keys" ] || fail "wrong keys received"
screen="$work/run1/screen.txt"
[ "$(wc -l <"$screen")" -eq 30 ] || fail "the screen text has not 30 lines"
sed -n 1p "$screen" | grep -q '^WINDOW PROBE   ' || fail "row 1 is wrong"
sed -n 2p "$screen" | grep -q '^TWO NUMBERS? 3,4   ' || fail "row 2 (the typed line) is wrong"
sed -n 3p "$screen" | grep -q '^SUM 7   ' || fail "row 3 (the sum) is wrong"
sed -n 4p "$screen" | grep -q '^<0 56><0 33><27><9><8><97><37>   ' || fail "row 4 (the keys) is wrong"
# The screen of 1400x1100 fits the picture twice: 1280x960.
grep -q '^frame ok 1280x960 scale 2$' "$work/run1/frame.txt" || fail "the window's pixels are wrong"

# Run 3: the night palette, the picture (text, yellow line, blue circle) in pure reds.
mkdir "$work/run3"
"$probe" "$work/run3" 0 night >"$work/probe3.log" 2>&1 &
probe_pid=$!
wait_for_file "$work/run3/ready" 20 || fail "the night window did not open"
xdotool type --delay 20 "1,2"
xdotool key --delay 20 Return
xdotool type --delay 20 "q"
wait_for_exit "$probe_pid" 30 || fail "the night probe did not end after q"
probe_pid=
[ "$probe_status" -eq 0 ] || fail "the night probe ended with status $probe_status"
grep -q '^frame ok 1280x960 scale 2 red only$' "$work/run3/frame.txt" ||
    fail "the night window's pixels are wrong"

# Run 4: the animation, in a window that is moved, resized, made full screen and back. After
# each change the window's pixels, read back from the X server, must be exactly the raster
# scaled and centred. There is no window manager on the virtual server, so the script does what
# one does when a window asks for full screen: it gives the window the whole screen (and its old
# size back afterwards); SDL's own full-screen switch is made by the probe.
mkdir "$work/run4"
"$probe" "$work/run4" 1 frames >"$work/probe4.log" 2>&1 &
probe_pid=$!
wait_for_file "$work/run4/ready" 20 || fail "the animated window did not open"
window=$(xdotool search --name '^uranus-finder$' | head -n 1)
[ -n "$window" ] || fail "xdotool found no window named uranus-finder"
checks=0
# Sends c and waits for the probe's check; $1 is the result expected.
check_frame() {
    checks=$((checks + 1))
    xdotool key c
    local i
    for ((i = 0; i < 200; i++)); do
        [ "$(cat "$work/run4/checked" 2>/dev/null)" = "$checks" ] && break
        sleep 0.05
    done
    local got
    got=$(sed -n "${checks}p" "$work/run4/checks.txt" 2>/dev/null)
    [ "$got" = "$1" ] || fail "check $checks ($2): expected '$1', got '$got'"
}
sleep 0.5
check_frame "frame ok 640x480 scale 1" "after animating"
xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1300 1000
check_frame "frame ok 1300x1000 scale 2" "resized to twice the picture"
xdotool windowsize "$window" 1000 700
check_frame "frame ok 1000x700 scale 1" "resized to once, with borders"
xdotool windowsize "$window" 500 400
check_frame "frame ok 500x400 scale 1" "resized below the picture"
xdotool key f
sleep 0.2
xdotool windowsize "$window" 1400 1100
check_frame "frame ok 1400x1100 scale 2" "full screen"
sleep 2  # more passes, a full redraw among them
check_frame "frame ok 1400x1100 scale 2" "animating full screen"
xdotool key f
sleep 0.2
xdotool windowsize "$window" 640 480
check_frame "frame ok 640x480 scale 1" "back from full screen"
xdotool key q
wait_for_exit "$probe_pid" 20 || fail "the animating probe did not end after q"
probe_pid=
[ "$probe_status" -eq 0 ] || fail "the animating probe ended with status $probe_status"
# Most presents hand over only what changed: whole ones come after resizes, exposes and redraws.
read -r _ passes _ whole <"$work/run4/presents.txt" || fail "no count of presents"
[ "$passes" -ge 100 ] || fail "only $passes passes ran"
[ $((whole * 4)) -lt "$passes" ] || fail "$whole of $passes presents were whole"

# Run 2: the quit event while the program waits for a line ends it with status 0.
mkdir "$work/run2"
"$probe" "$work/run2" 1 >"$work/probe2.log" 2>&1 &
probe_pid=$!
wait_for_file "$work/run2/ready" 20 || fail "the second window did not open"
kill -TERM "$probe_pid"
wait_for_exit "$probe_pid" 20 || fail "the probe did not end on the quit event"
probe_pid=
[ "$probe_status" -eq 0 ] || fail "the quit event ended the probe with status $probe_status"
grep -q '^exit 0$' "$work/run2/exit.txt" || fail "the quit event did not end the run"
# Run 5: the chart at night with labels and trails, standing still (a step of 0 hours), in its
# window and in a headless screenshot: the window's pixels are the screenshot's, pure reds, in
# which every satellite's marker, label, legend sample and trail is red 255
# (tests/interactive/labels_run_test.cpp reads them from the screenshot).
mkdir "$work/run5"
chart_args="--no-config --night --start 2026-12-22T21:00 --step-hours 0 --window-scale 2"
printf 'idle 3\nshot %s\n' "$work/run5/night.png" >"$work/run5/script.txt"
# shellcheck disable=SC2086
"$program" --headless "$work/run5/script.txt" $chart_args >"$work/run5/headless.log" 2>&1 ||
    fail "the headless night chart failed"
# shellcheck disable=SC2086
"$program" $chart_args >"$work/run5/chart.log" 2>&1 &
chart_pid=$!
found=
for ((i = 0; i < 100; i++)); do
    xdotool search --name '^uranus-finder$' >/dev/null 2>&1 && { found=1; break; }
    sleep 0.1
done
[ -n "$found" ] || fail "the night chart's window did not open"
sleep 1.5  # passes enough to stand still
"$probe" "$work/run5" compare "$work/run5/night.png" >"$work/probe5.log" 2>&1 ||
    fail "the probe could not read the night chart"
kill "$chart_pid"
wait "$chart_pid" 2>/dev/null
chart_pid=
grep -q '^frame ok 1280x960 scale 2 red only$' "$work/run5/frame.txt" ||
    fail "the night chart's window is not its screenshot: $(cat "$work/run5/frame.txt")"
# Run 6: the same chart zoomed in eight times (Z) in the window: its disc and ring stay in the
# box, as in the headless screenshot of the same keys (whose pixels outside the box
# tests/interactive/labels_run_test.cpp checks).
mkdir "$work/run6"
{
    echo 'idle 1'
    for ((i = 0; i < 8; i++)); do echo 'key Z'; done
    printf 'idle 3\nshot %s\n' "$work/run6/zoomed.png"
} >"$work/run6/script.txt"
# shellcheck disable=SC2086
"$program" --headless "$work/run6/script.txt" $chart_args >"$work/run6/headless.log" 2>&1 ||
    fail "the headless zoomed chart failed"
# shellcheck disable=SC2086
"$program" $chart_args >"$work/run6/chart.log" 2>&1 &
chart_pid=$!
window=
for ((i = 0; i < 100; i++)); do
    window=$(xdotool search --name '^uranus-finder$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "the zoomed chart's window did not open"
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null
for ((i = 0; i < 8; i++)); do xdotool key --delay 50 z; done
sleep 1.5
"$probe" "$work/run6" compare "$work/run6/zoomed.png" >"$work/probe6.log" 2>&1 ||
    fail "the probe could not read the zoomed chart"
kill "$chart_pid"
wait "$chart_pid" 2>/dev/null
chart_pid=
grep -q '^frame ok 1280x960 scale 2 red only$' "$work/run6/frame.txt" ||
    fail "the zoomed chart's window is not its screenshot: $(cat "$work/run6/frame.txt")"
echo "window test passed"
