#!/usr/bin/env bash
# How well and how fast `dotweave-convert reveal` finds the depth maps in netpbm's
# pamstereogram pictures.
#
#   bench/reveal_bench.sh [RUNS]
#
# Three depth maps of 1920x1080 (a dome from pgmramp -ellipse, five steps from pgmramp
# -rectangle, and Japanese text from `dotweave-convert depth`), each made into stereograms
# by pamstereogram -planes=100,125 in black and white, grey, colour and with a pattern
# (fractal plasma, 125 dots wide). Each is revealed twice: with --separation 100,125 (depth
# by the same formula) and without (depth spread over the separations found). Agreement:
# the share of dots, away from depth edges (no change of more than one level within 8
# dots), whose revealed level of 16 is within one of the truth's.
#
# Then the time of one reveal of a 1920x1080 colour stereogram: the whole process (read the
# PAM file, reveal, write the PNG file), median of RUNS (default 7), on all cores and with
# -j 1; and the reveal alone inside one process, all cores.
# DOTWEAVE_BUILD_DIR: where to build (default build-bench/, made with the benchmarks on).
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
runs=${1:-7}
build_reveal_tools

enter_work_folder reveal

pgmramp -ellipse 1920 1080 >dome.pgm
pgmramp -rectangle 1920 1080 | pamdepth 4 | pamdepth 255 >steps.pgm
"$convert" depth --text "立体視" --size 1920x1080 -o text.png
pngtopnm text.png >text.pgm
convert -seed 7 -size 125x125 plasma:fractal -depth 8 pattern.ppm

stereogram() {   # depth map, kind, output
  case $2 in
    pattern) pamstereogram -planes=100,125 -patfile=pattern.ppm "$1" >"$3" ;;
    *) pamstereogram -planes=100,125 -randomseed=1 -"$2" "$1" >"$3" ;;
  esac 2>/dev/null
}

printf '%-6s %-14s %12s %12s   %s\n' "map" "dots" "--separation" "found" "separations found"
for map in dome steps text; do
  for kind in blackandwhite grayscale color pattern; do
    stereogram $map.pgm $kind s.pam
    "$convert" reveal s.pam --separation 100,125 -o given.png 2>/dev/null || true   # 3: written, but a tiled pattern is doubtful
    found_range=$("$convert" reveal s.pam -o found.png 2>&1 | sed -n 's/.*separations \([0-9]*\) (near) to \([0-9]*\) (far).*/\1,\2/p' || true)
    truth=$map.pgm
    printf '%-6s %-14s %11s%% %11s%%   %s\n' $map $kind "$("$tool" agree $truth given.png)" \
      "$("$tool" agree $truth found.png)" "${found_range:-none}"
  done
done

# Median of RUNS wall times in ms of the command.
median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

stereogram dome.pgm color timed.pam
echo
echo "reveal of a 1920x1080 colour stereogram ($(nproc) cores, median of $runs):"
printf '  whole process, all cores: %5s ms\n' "$(median_ms "$convert" reveal timed.pam -o out.png)"
printf '  whole process, -j 1:      %5s ms\n' "$(median_ms "$convert" reveal timed.pam -o out.png -j 1)"
printf '  the reveal alone:         %5s ms\n' "$("$tool" time timed.pam "$runs")"
