#!/usr/bin/env bash
# Speckle in pattern stereograms: render against netpbm's pamstereogram, the same tile and map.
#
#   bench/pattern_speckle.sh
#
# Tiles 120 dots wide on a terrain map of 1920x1080 (ppmforge's clouds, seed 7, as grey), at
# separations 96 and 120 (render --separation 96,120, pamstereogram -planes=96,120): smooth
# sines drawn here, and ppmpat's squiggles (the gallery's tile). Each with the pattern
# undistorted at the right (render's default, pamstereogram -xbegin=1919) and in the centre
# (render --start centre, pamstereogram's default). Speckle is the share of dots that differ
# sharply (by 64 of 255 in a sample) from both the dot above and the dot below
# (speckle_tool); the tile's own is printed for scale. Goal: render at most 1.3 times
# pamstereogram's.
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
    printf "%d %d %d\n", r, g, b } }' >sines.ppm
ppmpat -squig -randomseed=3 120 120 >squiggles.ppm 2>/dev/null
ppmforge -clouds -width 1920 -height 1080 -seed 7 2>/dev/null | ppmtopgm >terrain.pgm

speckle_of() { "$speckle" "$1" | awk '{ print $2 }'; }
for tile in sines squiggles; do
  for start in right centre; do
    if [ $start = right ]; then xbegin=(-xbegin=1919); else xbegin=(); fi
    "$convert" render terrain.pgm -o render.pam --separation 96,120 --pattern $tile.ppm --start $start --seed 1
    pamstereogram -planes=96,120 -patfile=$tile.ppm "${xbegin[@]}" terrain.pgm >pamstereogram.pam 2>/dev/null
    awk -v n=$tile -v s=$start -v o="$(speckle_of render.pam)" -v t="$(speckle_of pamstereogram.pam)" \
        -v p="$(speckle_of $tile.ppm)" 'BEGIN {
      printf "pattern speckle, 1920x1080 terrain, %s tile (own %.2f%%), start %s: render %.2f%%, pamstereogram %.2f%%, ratio %.2fx (goal <= 1.3x)\n",
             n, p, s, o, t, (t > 0 ? o / t : 0) }'
  done
done
