#!/usr/bin/env bash
# CPU time the program takes while it waits in its SDL window under a virtual X server:
# utime + stime from /proc over an idle stretch, first in the main menu, then in the text
# entry, where the cursor blinks. Goal: under 1% of a core.
#
#   bench/idle_cpu.sh [DOTWEAVE [SECONDS]]     (default build/dotweave, 10 s)
set -eu

dotweave=${1:-build/dotweave}
seconds=${2:-10}
[ -x "$dotweave" ] || { echo "no program at $dotweave (give its path)"; exit 2; }
dotweave=$(realpath "$dotweave")
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 2; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
# Under set -e a failing kill (the program already gone) must not end the clean-up early.
cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 2; }
export DISPLAY=":$(head -n 1 "$work/display")"

# A plain picture for "-n" to take, so that a stereogram can be made and saved.
head -c 32000 /dev/zero | tr '\0' '\377' >"$work/white.B1"
cp "$work/white.B1" "$work/white.R1"
cp "$work/white.B1" "$work/white.G1"
head -c 32000 /dev/zero >"$work/white.E1"

(cd "$work" && exec env -u DOTWEAVE_DISPLAY DOTWEAVE_SCREEN="$work/white" "$dotweave" -n) &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Dotweave$' | head -n 1)
[ -n "$window" ] || { echo "no window appeared"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true

# Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
ticks_per_second=$(getconf CLK_TCK)

measure() {
    # Let the program finish what the last key started before the idle stretch begins.
    sleep 2
    local before after
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" -v what="$1" 'BEGIN {
        cpu = t / hz
        printf "idle %s: %.2f CPU seconds in %d s = %.2f%% of one core\n", what, cpu, s, 100 * cpu / s
    }'
}

measure "in the main menu"
# Make a stereogram, look at it, bring the menu back and ask to save it: the name entry.
for key in m Return space s Return; do
    xdotool key "$key"
    sleep 0.5
done
measure "in the text entry (cursor blinking)"
