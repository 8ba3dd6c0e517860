#!/usr/bin/env bash
# How `dotweave-convert reveal` does, without separations, on stereograms made by other programs
# and damaged as the web damages pictures.
#
#   bench/reveal_wild_bench.sh [quick|speed]
#   DOTWEAVE_REVEAL_GENS="pam_bw" DOTWEAVE_REVEAL_MAPS="rods" DOTWEAVE_REVEAL_DAMAGES="scale75" bench/reveal_wild_bench.sh
#
# Depth maps of 1920x1080 (reveal_tool maps: a near disc of 0.3% of the picture, thin rods and
# bars, several depths, a big object and a small near one, near regions reaching both sides, a
# face, a spiral, a dome, pairs of near poles with the background between them) are made into
# stereograms by netpbm's pamstereogram (several options) and OpenStereogram's generator
# (through /work/shared/peers/OsgCli.java; skipped with a note where Java or the class is
# missing). Each generator's separations are measured from its own
# stereogram of a ladder of 18 greys, so no formula of ours is assumed. The stereograms are then
# damaged with ImageMagick (JPEG 90/75/50, scaled 0.5-2x, noise, rotated, a border, gamma),
# turned back into PNG, and revealed with no --separation.
#
# Columns: within a level = the share of dots away from depth edges whose revealed separation
# is within a fifteenth of the truth's near-to-far range of the true one; objects = the least
# share of any hidden object (a joined region nearer than the far plane) recovered so; invented =
# the share of the picture revealed nearer than the truth by more than a level, depth edges
# included (a shape that is not there, such as a slab between two poles); exit =
# reveal's exit code (0 sure, 3 unsure). "quick" runs a few cases only, "speed" only the times and
# peak memory of reveals of 1920x1080, 7680x4320 and 16384x2000 stereograms.
# DOTWEAVE_BUILD_DIR: where to build (default build-bench/, made with the benchmarks on).
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
quick=${1:-}
build_reveal_tools
peers=${DOTWEAVE_PEERS:-/work/shared/peers}

enter_work_folder reveal-wild
W=1920 H=1080

"$tool" maps $W $H .
convert -seed 7 -size 125x125 plasma:fractal -depth 8 plasma.ppm
convert -seed 9 -size 60x60 plasma:fractal -depth 8 tile60.ppm
convert -seed 13 -size 90x90 plasma:fractal -depth 8 tile90.ppm
convert -seed 11 -size 200x200 plasma:fractal -depth 8 texture.png

osg=
if command -v javac >/dev/null && [ -f /usr/share/openstereogram/OpenStereogram.jar ] && [ -f "$peers/OsgCli.java" ]; then
  javac -cp /usr/share/openstereogram/OpenStereogram.jar -d . "$peers/OsgCli.java" 2>/dev/null && osg=yes
fi
[ -n "$osg" ] || echo "OpenStereogram or a JDK is missing: its cases are skipped" >&2
osg_run() { java -Djava.awt.headless=true -cp /usr/share/openstereogram/OpenStereogram.jar:. OsgCli "$@"; }

# generator depth.pgm out.png: the stereogram as PNG.
generate() {
  local depth=$2 out=$3 w h
  read -r w h < <(pamfile "$depth" | sed -n 's/.*, \([0-9]*\) by \([0-9]*\) .*/\1 \2/p')
  case $1 in
    pam_bw) pamstereogram -planes=100,125 -blackandwhite -randomseed=1 "$depth" ;;
    pam_grey300) pamstereogram -dpi=300 -grayscale -randomseed=2 "$depth" ;;
    pam_colour) pamstereogram -dpi=150 -depth=0.25 -color -randomseed=3 "$depth" ;;
    pam_small) pamstereogram -planes=24,32 -color -randomseed=4 "$depth" ;;
    pam_cross) pamstereogram -planes=100,125 -color -crosseyed -randomseed=5 "$depth" ;;
    pam_plasma) pamstereogram -planes=100,125 -patfile=plasma.ppm "$depth" ;;
    pam_tile60) pamstereogram -planes=100,125 -patfile=tile60.ppm "$depth" ;;
    pam_tile90) pamstereogram -planes=100,125 -patfile=tile90.ppm "$depth" ;;
    osg_sird) pnmtopng "$depth" >osg_depth.png; osg_run sird osg_depth.png osg.png "$w" "$h" 14 2.5 12 0 81; cat osg.png ;;
    osg_sird2) pnmtopng "$depth" >osg_depth.png; osg_run sird osg_depth.png osg.png "$w" "$h" 14 2.5 12 0 81 2; cat osg.png ;;
    osg_tex) pnmtopng "$depth" >osg_depth.png; osg_run tex osg_depth.png texture.png osg.png "$w" "$h" 14 2.5 12 0 81; cat osg.png ;;
  esac 2>/dev/null | convert - -depth 8 "$out"
}

# Each generator's separations for greys 0, 15, ... 255, measured.
declare -A table
separations_of() {
  if [ -z "${table[$1]:-}" ]; then
    "$tool" ladder $W 360 ladder.pgm
    # A pattern's own repeat would be measured too: the same geometry with random dots.
    local twin=$1
    case $1 in pam_plasma|pam_tile60|pam_tile90) twin=pam_bw ;; osg_tex) twin=osg_sird ;; esac
    generate "$twin" ladder.pgm ladder.png
    table[$1]=$("$tool" repeats ladder.png)
  fi
}

# damage in.png out.png truth.pgm truth_out.pgm mask.png: the picture, its truth and the mask of
# dots that came from the stereogram, damaged alike; prints the scale.
damage() {
  local geometry=() scale=1
  case $1 in
    clean|jpeg*|noise|gamma) ;;
    scale*) scale=$(awk "BEGIN { print ${1#scale} / 100 }"); geometry=(-resize "${1#scale}%") ;;
    rot*) geometry=(-distort SRT "${1#rot}") ;;
    border) geometry=(-bordercolor white -border 24 -gravity south -background white -splice 0x60) ;;
  esac
  convert "$2" "${geometry[@]}" dmg.png
  case $1 in
    jpeg*) convert dmg.png -quality "${1#jpeg}" dmg.jpg; convert dmg.jpg -depth 8 "$3" ;;
    noise) convert dmg.png -seed 3 -attenuate 0.6 +noise Gaussian "$3" ;;
    gamma) convert dmg.png -gamma 1.6 "$3" ;;
    border) convert dmg.png -fill black -pointsize 36 -annotate +40+14 "Can you see it?" "$3" 2>/dev/null || cp dmg.png "$3" ;;
    *) cp dmg.png "$3" ;;
  esac
  convert "$4" -filter point "${geometry[@]/white/black}" -depth 8 "$5"
  convert -size "$(pamfile "$4" | sed -n 's/.*, \([0-9]*\) by \([0-9]*\) .*/\1x\2/p')" xc:white -filter point \
    -virtual-pixel black "${geometry[@]/white/black}" -depth 8 "$6"
  echo "$scale"
}

failures=0
row() {   # map generator damage
  local map=$1 gen=$2 dmg=$3 cross=() crossword=
  [ "$gen" = pam_cross ] && cross=(--cross) && crossword=cross
  separations_of "$gen"
  [ -f "st_${map}_$gen.png" ] || generate "$gen" "$map.pgm" "st_${map}_$gen.png"
  local scale
  scale=$(damage "$dmg" "st_${map}_$gen.png" in.png "$map.pgm" truth.png mask.png)
  local start end code=0 said
  start=$(date +%s%N)
  said=$("$convert" reveal in.png -o out.png "${cross[@]}" 2>&1) || code=$?
  end=$(date +%s%N)
  local range near far
  range=$(sed -n 's/.*separations \([0-9.]*\) (near) to \([0-9.]*\) (far).*/\1 \2/p' <<<"$said" | head -1)
  read -r near far <<<"${range:-0 0}"
  local figures within objects
  if [ -f out.png ]; then
    figures=$("$tool" score truth.png mask.png "${table[$gen]}" "$scale" out.png "$near" "$far" $crossword)
  else
    figures="0 0 0"
  fi
  read -r within objects invented <<<"$figures"
  local set
  set=$(awk -v t="${table[$gen]}" -v k="$scale" 'BEGIN { n = split(t, s, " "); printf "%.0f-%.0f", s[n] * k, s[1] * k }')
  # Goals: 90% within a level and 80% of every object on clean, JPEG-90 and scaled cases; 80% within
  # a level on JPEG 75, noise and rotation. A wrong map (under 80% within a level, or an object
  # under half recovered) must not exit 0.
  local goal=- verdict=
  case $dmg in
    clean|jpeg90|scale*) goal=met; awk "BEGIN { exit !($within < 90 || $objects < 80) }" && goal=below ;;
    jpeg75|noise|rot*) goal=met; awk "BEGIN { exit !($within < 80) }" && goal=below ;;
  esac
  if awk "BEGIN { exit !($within < 80 || $objects < 50) }" && [ "$code" = 0 ]; then
    verdict="WRONG, sure"
    failures=$((failures + 1))
  fi
  printf '%-10s %-12s %-8s %8s %8s %6s%% %6s%% %7s%% %4s %6s %5s  %s\n' "$map" "$gen" "$dmg" "$set" "${near}-${far}" \
    "$within" "$objects" "$invented" "$code" "$(( (end - start) / 1000000 ))" "$goal" "$verdict"
  rm -f out.png
}

[ "$quick" = speed ] || printf '%-10s %-12s %-8s %8s %8s %7s %7s %8s %4s %6s %5s  %s\n' map generator damage truth found within objects invented exit ms goal ""
gens=(pam_bw pam_grey300 pam_colour pam_small pam_cross pam_plasma pam_tile60 pam_tile90)
[ -n "$osg" ] && gens+=(osg_sird osg_sird2 osg_tex)
maps=(disc rods steps big_small sides face spiral dome poles)
damages=(jpeg90 jpeg75 jpeg50 scale50 scale75 scale150 scale200 noise rot0.3 rot1 border gamma)
if [ "$quick" = quick ]; then
  gens=(pam_bw pam_colour pam_small); [ -n "$osg" ] && gens+=(osg_sird)
  maps=(disc rods big_small)
  damages=(jpeg75 scale75 noise rot0.3)
fi
# A part of the table: DOTWEAVE_REVEAL_GENS, _MAPS and _DAMAGES (words) narrow it.
[ -n "${DOTWEAVE_REVEAL_GENS:-}" ] && read -ra gens <<<"$DOTWEAVE_REVEAL_GENS"
[ -n "${DOTWEAVE_REVEAL_MAPS:-}" ] && read -ra maps <<<"$DOTWEAVE_REVEAL_MAPS"
[ -n "${DOTWEAVE_REVEAL_DAMAGES:-}" ] && read -ra damages <<<"$DOTWEAVE_REVEAL_DAMAGES"
if [ "$quick" != speed ]; then
  for map in "${maps[@]}"; do
    [ -z "${DOTWEAVE_REVEAL_DAMAGES:-}" ] || [[ " $DOTWEAVE_REVEAL_DAMAGES " == *" clean "* ]] || continue
    for gen in "${gens[@]}"; do row "$map" "$gen" clean; done
  done
  damaged_maps=("${maps[@]:0:4}" face) damaged_gens=(pam_colour pam_bw ${osg:+osg_sird})
  [ -n "${DOTWEAVE_REVEAL_MAPS:-}" ] && damaged_maps=("${maps[@]}")
  [ -n "${DOTWEAVE_REVEAL_GENS:-}" ] && damaged_gens=("${gens[@]}")
  [ -n "${DOTWEAVE_REVEAL_DAMAGES:-}" ] || [ -z "${DOTWEAVE_REVEAL_GENS:-}${DOTWEAVE_REVEAL_MAPS:-}" ] || damages=()
  for map in "${damaged_maps[@]}"; do
    for gen in "${damaged_gens[@]}"; do
      for dmg in "${damages[@]}"; do [ "$dmg" = clean ] || row "$map" "$gen" "$dmg"; done
    done
  done
  echo
  echo "cases where a wrong map exited 0 as sure: $failures"
fi

# Time: the whole process, median of 5, all cores; memory: the peak resident size.
[ "$quick" = quick ] && exit 0
median_of_5() {
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
  done | median
}
peak() {   # prints: peak kB
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}
echo
echo "speed and memory ($(nproc) cores):"
install_package /usr/bin/time time
[ -f st_face_pam_colour.png ] || generate pam_colour face.pgm st_face_pam_colour.png
mkdir -p big && "$tool" maps 7680 4320 big && pamstereogram -dpi=400 -color -randomseed=6 big/face.pgm 2>/dev/null | convert - -depth 8 big.png
pamscale -xsize 16384 -ysize 2000 face.pgm >wide_face.pgm
"$convert" render wide_face.pgm -o wide.png >/dev/null 2>&1
for picture in st_face_pam_colour.png big.png wide.png; do
  read -r w h < <(pngtopam "$picture" | pamfile | sed -n 's/.*, \([0-9]*\) by \([0-9]*\) .*/\1 \2/p')
  kb=$(peak "$convert" reveal "$picture" -o out.png)
  printf '  %-11s %6s ms  peak %5s MB = %5.1f bytes a dot\n' "${w}x$h" \
    "$(median_of_5 "$convert" reveal "$picture" -o out.png)" $((kb / 1024)) \
    "$(awk "BEGIN { print $kb * 1024 / ($w * $h) }")"
done
