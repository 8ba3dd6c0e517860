#!/usr/bin/env bash
# Speckle in pattern stereograms: render against netpbm's pamstereogram, the same tile and map.
#
#   bench/pattern_speckle.sh
#
# A smooth tile 120 dots wide (sines, drawn here) on a terrain map of 1920x1080 (ppmforge's
# clouds, seed 7, as grey), both at separations 96 and 120 (render --separation 96,120,
# pamstereogram -planes=96,120). Speckle is the share of dots that differ sharply (by 64 of
# 255 in a sample) from both the dot above and the dot below (speckle_tool); the tile's own
# is printed for scale. Goal: render at most 1.3 times pamstereogram's.
# DOTWEAVE_BUILD_DIR: where dotweave-convert and speckle_tool are built (default build/).
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
bench_build_dir build

install_package pamstereogram netpbm
convert="$build/tools/dotweave-convert"
speckle="$build/bench/speckle_tool"
build_if_missing "$convert" dotweave-convert
if [ ! -x "$speckle" ]; then
  cmake -S "$root" -B "$build" -DDOTWEAVE_BENCH=ON >/dev/null
  cmake --build "$build" -j"$(nproc)" --target speckle_tool >/dev/null
fi

enter_work_folder speckle
awk 'BEGIN { pi = 3.14159265358979; print "P3\n120 120\n255"
  for (y = 0; y < 120; ++y) for (x = 0; x < 120; ++x) {
    r = 128 + 110 * sin(2 * pi * (x + y) / 120)
    g = 128 + 110 * sin(2 * pi * 2 * x / 120 + y / 19)
    b = 128 + 110 * cos(2 * pi * 3 * x / 120 - y / 23)
    printf "%d %d %d\n", r, g, b } }' >tile.ppm
ppmforge -clouds -width 1920 -height 1080 -seed 7 2>/dev/null | ppmtopgm >terrain.pgm

"$convert" render terrain.pgm -o render.pam --separation 96,120 --pattern tile.ppm --seed 1
pamstereogram -planes=96,120 -patfile=tile.ppm terrain.pgm >pamstereogram.pam 2>/dev/null
read -r _ ours < <("$speckle" render.pam)
read -r _ theirs < <("$speckle" pamstereogram.pam)
read -r _ tile < <("$speckle" tile.ppm)
awk -v o="$ours" -v t="$theirs" -v p="$tile" 'BEGIN {
  printf "pattern speckle, 1920x1080 terrain, 120-wide tile: render %.2f%%, pamstereogram %.2f%%, tile %.2f%%, ratio %.2fx (goal <= 1.3x)\n", o, t, p, (t > 0 ? o / t : 0) }'
