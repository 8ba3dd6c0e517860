#!/usr/bin/env bash
# Makes the README's gallery of `dotweave-convert render` in docs/gallery/:
#   docs/make_gallery.sh [BUILD_DIR]   (default: build)
# One depth map (a dome with "3D" standing in front of it), and its stereograms in black
# and white, in colour and with a pattern, and the same three linked the classic way; and
# "3D" alone with a rainbow laid on it, in front of the tile.
# Needs netpbm (pgmramp, pamfunc, pamarith, ppmpat, ppmrainbow, pamflip, pnmtopng, pngtopam).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
convert="$build/tools/dotweave-convert"
out="$root/docs/gallery"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

"$convert" depth --text "3D" --size 640x360 --level 15 -o text.png
pngtopam text.png >text.pgm
pgmramp -ellipse 640 360 | pamfunc -multiplier=0.55 >dome.pgm
pamarith -maximum dome.pgm text.pgm | pnmtopng >"$out/depth.png"
# A tile as wide as the far plane repeats (120 dots at 96 dpi).
ppmpat -squig -randomseed=3 120 120 2>/dev/null | pnmtopng >"$out/tile.png"
cp text.png "$out/text-depth.png"
# Colours that change down the picture, so that each row of the letters keeps its own.
ppmrainbow -width 360 -height 640 red orange yellow green blue violet 2>/dev/null | pamflip -r90 | pnmtopng \
  >"$out/rainbow.png"

# In the gallery itself, so that the pictures' Comment texts name the tile as it lies there.
cd "$out"
render() { "$convert" render depth.png -o "$1.png" --guides --seed 2026 "${@:2}"; }
render bw --dots bw
render colour --dots colour
render pattern --pattern tile.png
render classic --dots bw --classic
render classic-colour --dots colour --classic
render classic-pattern --pattern tile.png --classic
"$convert" render text-depth.png -o texture.png --guides --seed 2026 --texture rainbow.png --texture-background tile.png \
  --start centre
# An animation: the word turning to and fro, its dots still wherever the surface is.
"$convert" render --text "3D" --animate rotate --frames 24 --fps 12 --size 480x270 --dots bw --guides --seed 2026 \
  -o animation.png
