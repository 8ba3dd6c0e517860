#!/usr/bin/env bash
# CPU time the program takes while it waits in the main menu of its SDL window, under a
# virtual X server: utime + stime from /proc over an idle stretch. Goal: under 1% of a core.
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
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 2; }
export DISPLAY=":$(head -n 1 "$work/display")"

(cd "$work" && exec env -u DOTWEAVE_DISPLAY "$dotweave") &
program_pid=$!
timeout 20 xdotool search --sync --name '^Dotweave$' >/dev/null || { echo "no window appeared"; exit 1; }
# Let start-up and the first drawing finish before the idle stretch begins.
sleep 2

# Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)

awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN {
    cpu = t / hz
    printf "idle in the main menu: %.2f CPU seconds in %d s = %.2f%% of one core\n", cpu, s, 100 * cpu / s
}'
