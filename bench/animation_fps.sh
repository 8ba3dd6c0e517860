#!/usr/bin/env bash
# Frames a second of render --animate at 1920x1080, colour dots, every core, into each kind
# of output, and the peak memory of a short and a long animation (it must not grow with the
# frames).
#
#   bench/animation_fps.sh [RUNS]
#
# The frames are text in the built-in scroll motion (the depth made in memory, so the figure
# is the stereograms' and the output's, not a decoder's). Each output is made RUNS times
# (default 3); the table gives the median wall time of 60 frames as frames a second.
# DOTWEAVE_BUILD_DIR: where dotweave-convert is built (default build/; built if missing).
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
runs=${1:-3}
bench_build_dir build
[ -x /usr/bin/time ] || install_package /usr/bin/time time
convert="$build/tools/dotweave-convert"
build_if_missing "$convert" dotweave-convert
enter_work_folder animation

frames=60
animate() {   # output, frames
  "$convert" render --text "Dotweave" --animate scroll --frames "$2" --size 1920x1080 --seed 7 -o "$1"
}

echo "render --animate, 1920x1080 colour, $(nproc) cores, $frames frames"
printf '%-26s %10s %12s\n' output "frames/s" "peak MB"
for output in frames/ anim.png anim.webp anim.mkv anim.mp4; do
  times=()
  peak=0
  for _ in $(seq "$runs"); do
    rm -rf frames anim.*
    start=$(date +%s.%N)
    kb=$( { /usr/bin/time -f '%M' bash -c "$(declare -f animate); convert='$convert' animate '$output' $frames" ; } 2>&1 | tail -1)
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc -l)")
    peak=$kb
  done
  wall=$(printf '%s\n' "${times[@]}" | median)
  printf '%-26s %10.1f %12.0f\n' "$output" "$(echo "$frames / $wall" | bc -l)" "$(echo "$peak / 1024" | bc -l)"
done

# The same animation twice as long: its peak memory is the same.
for count in 30 240; do
  rm -rf frames
  kb=$( { /usr/bin/time -f '%M' bash -c "$(declare -f animate); convert='$convert' animate frames/ $count"; } 2>&1 | tail -1)
  printf 'peak memory, %3d frames to a folder: %.0f MB\n' "$count" "$(echo "$kb / 1024" | bc -l)"
done
