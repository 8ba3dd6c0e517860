#!/usr/bin/env bash
# The PNG files render writes, against netpbm's pnmtopng of the same pixels: their size, and
# the time to make a large one.
#
#   bench/png_output.sh [RUNS]
#
# Size: a 1920x1080 stereogram of an elliptic ramp (pgmramp) in each kind of dots, rendered
# as PNG and as PAM; the PAM's pixels through pamtopnm | pnmtopng (its defaults) give the
# peer's file. Goal: ours within 1.15 times the peer's size.
# Time: a 5120x3200 colour render to PNG, against pamstereogram -color | pnmtopng of a depth
# map of that size, both with the separations 80 and 120; medians of RUNS (default 5) wall
# times, the two taking turns. Goal: ours within 0.3 times the peer's.
# DOTWEAVE_BUILD_DIR: where dotweave-convert is built (default build/; built if missing).
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
runs=${1:-5}
bench_build_dir build
install_package pamstereogram netpbm
install_package pnmtopng netpbm
convert="$build/tools/dotweave-convert"
build_if_missing "$convert" dotweave-convert
enter_work_folder png-output

pgmramp -ellipse 1920 1080 >1920x1080.pgm
pgmramp -ellipse 5120 3200 >5120x3200.pgm
met=1
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
within() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

printf '%-24s %12s %12s %7s\n' "1920x1080" "ours bytes" "pnmtopng" "ratio"
for dots in colour grey bw; do
  "$convert" render 1920x1080.pgm -o ours.png --separation 80,120 --dots "$dots" --seed 1
  "$convert" render 1920x1080.pgm -o same.pam --separation 80,120 --dots "$dots" --seed 1
  pamtopnm same.pam | pnmtopng >theirs.png 2>/dev/null
  # The same pixels, or the sizes mean nothing.
  cmp -s <(pngtopam ours.png | pamtopnm) <(pamtopnm same.pam) || { echo "$dots: the PNG's pixels differ" >&2; exit 1; }
  ours=$(stat -c %s ours.png) theirs=$(stat -c %s theirs.png) r=$(ratio "$ours" "$theirs")
  printf '%-24s %12s %12s %7s\n' "$dots dots" "$ours" "$theirs" "$r"
  within "$r" 1.15 || met=0
done

wall_ms() {   # command...: wall time in ms
  local start=$EPOCHREALTIME
  "$@"
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}
peer() { pamstereogram -color -planes=80,120 -randomseed=1 5120x3200.pgm 2>/dev/null | pnmtopng >peer.png 2>/dev/null; }
ours() { "$convert" render 5120x3200.pgm -o big.png --separation 80,120 --dots colour --seed 1; }
ours; peer
: >ours.ms; : >peer.ms
for _ in $(seq "$runs"); do
  wall_ms ours >>ours.ms
  wall_ms peer >>peer.ms
done
ours_ms=$(median <ours.ms) peer_ms=$(median <peer.ms) r=$(ratio "$ours_ms" "$peer_ms")
echo
printf '%-24s %12s %12s %7s\n' "5120x3200 colour" "ours ms" "peer ms" "ratio"
printf '%-24s %12s %12s %7s\n' "render to PNG" "$ours_ms" "$peer_ms" "$r"
printf '%-24s %12s %12s\n' "file bytes" "$(stat -c %s big.png)" "$(stat -c %s peer.png)"
within "$r" 0.3 || met=0
echo "$(nproc) cores, medians of $runs runs; load average $(cut -d' ' -f1 /proc/loadavg)"
if [ "$met" = 1 ]; then echo "met: every goal"; else echo "missed: a goal"; exit 1; fi
