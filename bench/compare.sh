#!/usr/bin/env bash
# Dotweave's batch stereograms against netpbm's pamstereogram, as whole processes.
#
#   bench/compare.sh [--tsv] [RUNS]
#
# One depth map with many levels (an elliptic ramp from netpbm's pgmramp), as PGM for
# pamstereogram and for dotweave-convert both as PNG and as a plane set (the four plane
# files the program loads, made from the PNG by `dotweave-convert planes`). Each command
# runs RUNS times (default 7),
# the two tools taking turns; the table gives the medians of wall time (measured around
# the process, started straight from this shell) and user time, peak memory (from one more
# run under /usr/bin/time -v each, in turn; starting that as well would add its own start to
# both wall times), and the ratio of the wall times. The repeat distances are the same: 45 to 60 dots (-planes=45,60).
#
#   black and white: dotweave-convert stereogram --mono  vs  pamstereogram -blackandwhite
#   colour:          dotweave-convert stereogram         vs  pamstereogram -color
#     (random dots in colour both; ours draws palette indices 1..15 of a 16-colour
#     screen, pamstereogram random RGB colours at the input's maxval, 255)
#   same pixels:     16 pictures of 640x400 in one batch (all cores, and -j 1) vs one
#                    pamstereogram picture of 2560x1600, black and white
#
# Ours writes plane sets (4 x 32000 bytes a picture), pamstereogram a PAM file; both
# uncompressed, both to the same directory. Ours also draws its two assist marks.
# --tsv: instead of the table, one line a row: name, then ours and theirs as wall ms, user ms
# and peak kB, tab-separated (bench/speed_table.sh reads it).
# DOTWEAVE_BUILD_DIR: where dotweave-convert is built (default build/; built if missing).
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
tsv=0
if [ "${1:-}" = --tsv ]; then tsv=1; shift; fi
runs=${1:-7}
bench_build_dir build

install_package pamstereogram netpbm
install_package pgmramp netpbm
[ -x /usr/bin/time ] || install_package /usr/bin/time time

convert="$build/tools/dotweave-convert"
build_if_missing "$convert" dotweave-convert

enter_work_folder compare
pgmramp -ellipse 640 400 >depth.pgm
pnmtopng depth.pgm >depth.png 2>/dev/null
pgmramp -ellipse 2560 1600 >big.pgm
"$convert" planes depth.png DEPTH
mkdir batch
for i in $(seq -w 1 16); do cp depth.png "batch/d$i.png"; done

# Children's user time so far in ms, from the shell's `times` (GNU time prints only
# hundredths of a second). `times` runs in this shell, not in a subshell of $(...).
children_user_ms() {
  times >times.txt
  tail -1 times.txt | awk '{ split($1, t, "m"); sub("s", "", t[2]); printf "%.3f", (t[1] * 60 + t[2]) * 1000 }'
}

# One run: wall ms (around the process) and user ms. Standard output goes to $1.
measure() {
  local output=$1 start end user_before user_after
  shift
  children_user_ms >user.txt
  start=$EPOCHREALTIME
  "$@" >"$output" 2>>errors.txt
  end=$EPOCHREALTIME
  user_before=$(cat user.txt)
  children_user_ms >user.txt
  user_after=$(cat user.txt)
  local wall user
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", (b - a) * 1000 }')
  user=$(awk -v a="$user_before" -v b="$user_after" 'BEGIN { printf "%.1f", b - a }')
  echo "$wall $user"
}

# Peak kB of one run. Standard output goes to $1.
peak_kb() {
  local output=$1
  shift
  /usr/bin/time -v -o stats.txt "$@" >"$output" 2>>errors.txt
  awk -F': ' '/Maximum resident set size/ { print $2 }' stats.txt
}

# name, ours..., --, theirs...
declare -A wall user rss
compare() {
  local name=$1; shift
  local ours=() theirs=()
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  : >"ours.$name" ; : >"theirs.$name" ; : >"ours.$name.kb" ; : >"theirs.$name.kb"
  "${ours[@]}" >/dev/null 2>&1; "${theirs[@]}" >/dev/null 2>&1   # warm the caches
  for _ in $(seq "$runs"); do
    rm -rf out; measure /dev/null "${ours[@]}" >>"ours.$name"
    rm -f out.pam; measure out.pam "${theirs[@]}" >>"theirs.$name"
  done
  for _ in 1 2 3; do
    rm -rf out; peak_kb /dev/null "${ours[@]}" >>"ours.$name.kb"
    rm -f out.pam; peak_kb out.pam "${theirs[@]}" >>"theirs.$name.kb"
  done
  for who in ours theirs; do
    wall[$who.$name]=$(cut -d' ' -f1 "$who.$name" | median)
    user[$who.$name]=$(cut -d' ' -f2 "$who.$name" | median)
    rss[$who.$name]=$(median <"$who.$name.kb")
  done
}

# pamstereogram writes its picture to standard output, into out.pam beside ours.
compare mono "$convert" stereogram --mono -j 1 depth.png -o out -- \
  pamstereogram -blackandwhite -planes=45,60 -randomseed=1 depth.pgm
compare colour "$convert" stereogram -j 1 depth.png -o out -- \
  pamstereogram -color -planes=45,60 -randomseed=1 depth.pgm
compare mono_planes "$convert" stereogram --mono -j 1 DEPTH.B1 -o out -- \
  pamstereogram -blackandwhite -planes=45,60 -randomseed=1 depth.pgm
compare colour_planes "$convert" stereogram -j 1 DEPTH.B1 -o out -- \
  pamstereogram -color -planes=45,60 -randomseed=1 depth.pgm
compare batch "$convert" stereogram --mono batch/*.png -o out -- \
  pamstereogram -blackandwhite -planes=45,60 -randomseed=1 big.pgm
compare batch1 "$convert" stereogram --mono -j 1 batch/*.png -o out -- \
  pamstereogram -blackandwhite -planes=45,60 -randomseed=1 big.pgm

if [ -s errors.txt ]; then
  echo "a command wrote errors:" >&2
  cat errors.txt >&2
  exit 1
fi

if [ "$tsv" = 1 ]; then
  for name in mono colour mono_planes colour_planes batch batch1; do
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "${wall[ours.$name]}" "${user[ours.$name]}" "${rss[ours.$name]}" \
      "${wall[theirs.$name]}" "${user[theirs.$name]}" "${rss[theirs.$name]}"
  done
  exit 0
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "$(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1); medians of $runs runs"
printf '%-42s %9s %8s %8s %10s %8s %8s %6s\n' "" "ours ms" "user ms" "peak kB" "theirs ms" "user ms" "peak kB" "ratio"
row() {   # name, label
  printf '%-42s %9s %8s %8s %10s %8s %8s %6s\n' "$2" "${wall[ours.$1]}" "${user[ours.$1]}" "${rss[ours.$1]}" \
    "${wall[theirs.$1]}" "${user[theirs.$1]}" "${rss[theirs.$1]}" "$(ratio "${wall[ours.$1]}" "${wall[theirs.$1]}")"
}
row mono_planes "640x400 black and white, from a plane set"
row colour_planes "640x400 colour, from a plane set"
row mono "640x400 black and white, from PNG"
row colour "640x400 colour, from PNG"
row batch "16 x 640x400 vs 2560x1600 (all cores)"
row batch1 "16 x 640x400 vs 2560x1600 (-j 1)"
echo
goal() {   # text, ok
  if [ "$2" = 1 ]; then echo "met:    $1"; else echo "missed: $1"; fi
}
lt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }' && echo 1 || echo 0; }
at_most() {   # ours, theirs, fraction: 1 when ours <= fraction x theirs
  awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN { print (a <= b * f + 1e-9) ? 1 : 0 }'
}
goal "from a plane set, black and white at most half of pamstereogram's wall time" \
  "$(at_most "${wall[ours.mono_planes]}" "${wall[theirs.mono_planes]}" 0.5)"
goal "from a plane set, colour at most 0.3 of pamstereogram's wall time" \
  "$(at_most "${wall[ours.colour_planes]}" "${wall[theirs.colour_planes]}" 0.3)"
goal "from PNG, black and white at most half of pamstereogram's wall time" \
  "$(at_most "${wall[ours.mono]}" "${wall[theirs.mono]}" 0.5)"
goal "from PNG, colour at most a third of pamstereogram's wall time" \
  "$(at_most "${wall[ours.colour]}" "${wall[theirs.colour]}" 0.3334)"
goal "a 16-picture batch faster than one picture of the same pixels" "$(lt "${wall[ours.batch]}" "${wall[theirs.batch]}")"
goal "peak memory under 16 MB for one picture" "$(lt "${rss[ours.colour]}" 16384)"
