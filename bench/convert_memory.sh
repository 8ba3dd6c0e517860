#!/usr/bin/env bash
# dotweave-convert's peak memory (maximum resident set size from /usr/bin/time -v) while it
# reads large inputs, against its goals: under 32 MB for any input up to 8192x8192 with
# -j 1, under 64 MB for a batch with one job per core.
#
#   bench/convert_memory.sh [--tsv]
#
# The inputs are 8192x8192 elliptic ramps from netpbm's pgmramp: a grey PNG, a 16-bit RGB
# PNG, the raw PGM, and the grey PNG through standard input; the batches take as many
# inputs as there are cores. An interlaced PNG, which libpng gives only whole, is measured
# too but has no goal. --tsv: one line a case (name, peak kB, goal kB or "-") instead of the
# table. DOTWEAVE_BUILD_DIR: where dotweave-convert is built (default build/; built if missing).
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
tsv=0
[ "${1:-}" = --tsv ] && tsv=1
bench_build_dir build

install_package pgmramp netpbm
[ -x /usr/bin/time ] || install_package /usr/bin/time time

convert="$build/tools/dotweave-convert"
build_if_missing "$convert" dotweave-convert

enter_work_folder memory
side=8192
cores=$(nproc)
pgmramp -ellipse $side $side >ramp.pgm
pnmtopng ramp.pgm >grey.png 2>/dev/null
pnmtopng -interlace ramp.pgm >interlaced.png 2>/dev/null
pgmtoppm red ramp.pgm | pamdepth 65535 | pnmtopng >rgb16.png 2>/dev/null
mkdir grey_batch rgb16_batch
for i in $(seq 1 "$cores"); do
  ln -s ../grey.png "grey_batch/g$i.png"
  ln -s ../rgb16.png "rgb16_batch/r$i.png"
done

peak_kb() { sed -n 's/^\tMaximum resident set size (kbytes): //p' stats.txt; }

# name, goal in kB ("-" for none), the command line (run with /usr/bin/time -v).
row() {
  local name=$1 goal=$2
  shift 2
  rm -rf out
  /usr/bin/time -v -o stats.txt "$@" >/dev/null 2>errors.txt || { cat errors.txt >&2; exit 1; }
  local peak
  peak=$(peak_kb)
  if [ "$tsv" = 1 ]; then
    printf '%s\t%s\t%s\n' "$name" "$peak" "$goal"
    return
  fi
  local verdict=""
  if [ "$goal" != - ]; then
    verdict="under $((goal / 1024)) MB: $([ "$peak" -lt "$goal" ] && echo yes || echo NO)"
  fi
  printf '%-50s %9s MB  %s\n' "$name" "$(awk -v kb="$peak" 'BEGIN { printf "%.1f", kb / 1024 }')" "$verdict"
}

j1=$((32 * 1024))
all=$((64 * 1024))
[ "$tsv" = 1 ] || printf '%-50s %12s  %s\n' "input (${side}x${side})" "peak" "goal"
row "grey PNG, -j 1" $j1 "$convert" stereogram -j 1 grey.png -o out
row "16-bit RGB PNG, -j 1" $j1 "$convert" stereogram -j 1 rgb16.png -o out
row "PGM, -j 1" $j1 "$convert" stereogram -j 1 ramp.pgm -o out
row "grey PNG on standard input (planes -)" $j1 sh -c "cat grey.png | '$convert' planes - OUT"
row "grey PNG, -j 1, --png --scale 16 (10240x6400)" $j1 "$convert" stereogram -j 1 grey.png -o out --png --scale 16
row "$cores grey PNGs, one job per core" $all "$convert" stereogram grey_batch/*.png -o out
row "$cores 16-bit RGB PNGs, one job per core, --png" $all "$convert" stereogram rgb16_batch/*.png -o out --png
row "interlaced grey PNG, -j 1 (decoded whole)" - "$convert" stereogram -j 1 interlaced.png -o out
