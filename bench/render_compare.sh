#!/usr/bin/env bash
# dotweave-convert render against netpbm's pamstereogram, as whole processes.
#
#   bench/render_compare.sh [RUNS]
#
# The same depth map (an elliptic ramp from pgmramp, as PGM) for both, the same separations
# (80 and 120 dots: render --separation 80,120, pamstereogram -planes=80,120), the same dots
# (black and white, or random colour) and the same output, a PAM file. At 640x400 and
# 5120x3200, with -j 1 and with the default jobs (every core, fewer for a small picture;
# pamstereogram has one thread). Each command
# runs RUNS times (default 5), the two tools taking turns after one warming run each; the
# table gives the medians of wall time (around the process), CPU time (user and system) and
# peak memory (/usr/bin/time -v), and the ratios of ours to theirs. "start alone" is each
# program doing nothing (--version, -version): what its peak memory starts from.
# Last, one 16384x16384 picture from a depth map of that size, every core, for its peak memory.
# DOTWEAVE_BUILD_DIR: where dotweave-convert is built (default build/; built if missing).
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
runs=${1:-5}
bench_build_dir build

install_package pamstereogram netpbm
install_package pgmramp netpbm
[ -x /usr/bin/time ] || install_package /usr/bin/time time

convert="$build/tools/dotweave-convert"
build_if_missing "$convert" dotweave-convert
cores=$(nproc)

enter_work_folder render
# Run a copy, as installing it would make: the file as the linker wrote it lies in the page
# cache in larger pieces, which the kernel maps whole, and starts 0.2 to 0.3 MB higher.
cp "$convert" ./dotweave-convert
convert="$work/dotweave-convert"
pgmramp -ellipse 640 400 >640x400.pgm
pgmramp -ellipse 5120 3200 >5120x3200.pgm

# The children's CPU time so far (user and system) in ms, from the shell's `times`, which
# runs in this shell and is finer than GNU time's hundredths.
children_cpu_ms() {
  times >times.txt
  tail -1 times.txt | awk '{ n = 0; for (i = 1; i <= 2; ++i) { split($i, t, "m"); sub("s", "", t[2]); n += t[1] * 60 + t[2] }
                             printf "%.3f", n * 1000 }'
}

# One run: wall ms, CPU ms, peak kB; standard output to $1.
measure() {
  local output=$1 start end before after
  shift
  children_cpu_ms >cpu.txt
  before=$(cat cpu.txt)
  start=$EPOCHREALTIME
  /usr/bin/time -v -o stats.txt "$@" >"$output" 2>>errors.txt
  end=$EPOCHREALTIME
  children_cpu_ms >cpu.txt
  after=$(cat cpu.txt)
  awk -v a="$start" -v b="$end" -v c="$before" -v d="$after" 'BEGIN { printf "%.2f %.1f ", (b - a) * 1000, d - c }'
  awk -F': ' '/Maximum resident set size/ { print $2 }' stats.txt
}

declare -A wall cpu rss
# name, ours..., --, theirs... (theirs writes to standard output, into out.pam)
compare() {
  local name=$1; shift
  local ours=() theirs=()
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  : >"ours.$name"; : >"theirs.$name"
  "${ours[@]}" >/dev/null 2>&1 || true; "${theirs[@]}" >/dev/null 2>&1 || true
  for _ in $(seq "$runs"); do
    rm -f out.pam; measure /dev/null "${ours[@]}" >>"ours.$name"
    rm -f out.pam; measure out.pam "${theirs[@]}" >>"theirs.$name"
  done
  for who in ours theirs; do
    wall[$who.$name]=$(cut -d' ' -f1 "$who.$name" | median)
    cpu[$who.$name]=$(cut -d' ' -f2 "$who.$name" | median)
    rss[$who.$name]=$(cut -d' ' -f3 "$who.$name" | median)
  done
}

# Other work on the machine takes cores from "all cores": the load is told with the figures.
load_before=$(cut -d' ' -f1 /proc/loadavg)
compare start "$convert" --version -- pamstereogram -version
: >errors.txt   # pamstereogram -version writes its version there
names=()
for size in 640x400 5120x3200; do
  for dots in bw colour; do
    theirs_dots=-blackandwhite
    [ "$dots" = colour ] && theirs_dots=-color
    for jobs in 1 all; do
      name="$size.$dots.$jobs"
      names+=("$name")
      jobs_option=(-j 1)
      [ "$jobs" = all ] && jobs_option=()
      compare "$name" "$convert" render "$size.pgm" -o out.pam --separation 80,120 --dots "$dots" "${jobs_option[@]}" --seed 1 -- \
        pamstereogram "$theirs_dots" -planes=80,120 -randomseed=1 "$size.pgm"
    done
  done
done

if [ -s errors.txt ]; then
  echo "a command wrote errors:" >&2
  cat errors.txt >&2
  exit 1
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "$cores cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1); medians of $runs runs;" \
  "load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after"
printf '%-30s %9s %8s %8s %10s %8s %8s %6s %6s %6s\n' "" "ours ms" "CPU ms" "peak kB" "theirs ms" "CPU ms" "peak kB" \
  "wall" "CPU" "peak"
row() {   # name, label
  printf '%-30s %9s %8s %8s %10s %8s %8s %6s %6s %6s\n' "$2" "${wall[ours.$1]}" "${cpu[ours.$1]}" "${rss[ours.$1]}" \
    "${wall[theirs.$1]}" "${cpu[theirs.$1]}" "${rss[theirs.$1]}" "$(ratio "${wall[ours.$1]}" "${wall[theirs.$1]}")" \
    "$(ratio "${cpu[ours.$1]}" "${cpu[theirs.$1]}")" "$(ratio "${rss[ours.$1]}" "${rss[theirs.$1]}")"
}
row start "start alone"
for name in "${names[@]}"; do
  IFS=. read -r size dots jobs <<<"$name"
  label="$size $dots"
  if [ "$jobs" = 1 ]; then label+=", -j 1"; else label+=", default jobs"; fi
  row "$name" "$label"
done

# The largest picture: its depth map streamed in and the picture out a band at a time.
pgmramp -ellipse 16384 16384 >16384x16384.pgm
measure /dev/null "$convert" render 16384x16384.pgm -o out.pam --separation 80,120 --dots bw --seed 1 >big.txt
rm -f out.pam
measure /dev/null "$convert" render 16384x16384.pgm -o out.pam --separation 80,120 --dots colour --seed 1 >>big.txt
big_bw=$(sed -n 1p big.txt)
big_colour=$(sed -n 2p big.txt)
rm -f out.pam 16384x16384.pgm
echo
printf '16384x16384 bw, all cores:     %s ms, %s ms CPU, peak %s kB\n' $big_bw
printf '16384x16384 colour, all cores: %s ms, %s ms CPU, peak %s kB\n' $big_colour

echo
goal() {   # text, ok
  if [ "$2" = 1 ]; then echo "met:    $1"; else echo "missed: $1"; fi
}
at_most() {   # ours, theirs, fraction: 1 when ours <= fraction x theirs
  awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN { print (a <= b * f + 1e-9) ? 1 : 0 }'
}
for dots in bw colour; do
  name="5120x3200.$dots.all"
  goal "5120x3200 $dots, all cores: at most 0.15 of pamstereogram's wall time" \
    "$(at_most "${wall[ours.$name]}" "${wall[theirs.$name]}" 0.15)"
  name="5120x3200.$dots.1"
  goal "5120x3200 $dots, -j 1: at most 0.7 of pamstereogram's wall time" \
    "$(at_most "${wall[ours.$name]}" "${wall[theirs.$name]}" 0.7)"
done
for name in "${names[@]}"; do
  goal "peak memory at most pamstereogram's: $name" "$(at_most "${rss[ours.$name]}" "${rss[theirs.$name]}" 1)"
done
for big in "$big_bw" "$big_colour"; do
  goal "16384x16384 under 64 MB peak, all cores" "$(at_most "$(cut -d' ' -f3 <<<"$big")" 65536 1)"
done
