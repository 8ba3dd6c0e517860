#!/usr/bin/env bash
# Texture-mapped stereograms: render --texture against pamstereogram -texfile, whole processes.
#
#   bench/texture_speed.sh [RUNS]
#
# At 5120x3200: an elliptic ramp from pgmramp as the depth map and ppmpat's gingham of the
# same size as the texture, separations 80 and 120 for both, a PAM file out. render runs with
# its default jobs (every core); pamstereogram has one thread. Each runs RUNS times (default
# 3) after one warming run; the line gives the medians of wall time and their ratio.
# Goal: render at most 0.3 times pamstereogram's wall time.
# DOTWEAVE_BUILD_DIR: where dotweave-convert is built (default build/).
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
runs=${1:-3}
bench_build_dir build

install_package pamstereogram netpbm
convert="$build/tools/dotweave-convert"
build_if_missing "$convert" dotweave-convert

enter_work_folder texture
pgmramp -ellipse 5120 3200 >depth.pgm
ppmpat -gingham3 5120 3200 >texture.ppm 2>/dev/null

wall_ms() {   # command...: wall ms of one run
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>>errors.txt
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}
ours() { "$convert" render depth.pgm -o ours.pam --texture texture.ppm --separation 80,120 --seed 1; }
theirs() { pamstereogram -planes=80,120 -texfile=texture.ppm -randomseed=1 depth.pgm >theirs.pam; }
ours >/dev/null; theirs
: >ours.txt; : >theirs.txt
for _ in $(seq "$runs"); do
  wall_ms ours >>ours.txt
  wall_ms theirs >>theirs.txt
done
o=$(median <ours.txt); t=$(median <theirs.txt)
awk -v o="$o" -v t="$t" -v c="$(nproc)" 'BEGIN {
  printf "texture, 5120x3200, %d cores: render %.0f ms, pamstereogram -texfile %.0f ms, ratio %.3fx (goal <= 0.3x)\n", c, o, t, o / t }'
