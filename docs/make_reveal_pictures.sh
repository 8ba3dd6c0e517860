#!/usr/bin/env bash
# Makes the README's reveal pictures in docs/: stereograms of Japanese text, one from the
# classic generator and one from render --text, and the depth maps revealed from them.
#   docs/make_reveal_pictures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
convert="$build/tools/dotweave-convert"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

"$convert" depth --text "立体視" --size 640x400 --level 12 -o text.png
"$convert" stereogram text.png --depth --png -o out
"$convert" reveal out/text.png -o revealed.png
cp out/text.png "$root/docs/reveal-stereogram.png"
cp revealed.png "$root/docs/reveal-depth.png"

# Grey dots: a colour one is three times the file for the same picture.
"$convert" render --text "ことば" --size 800x450 --dots grey --seed 16 -o words.png
"$convert" reveal words.png -o words-revealed.png
cp words.png "$root/docs/reveal-render-stereogram.png"
cp words-revealed.png "$root/docs/reveal-render-depth.png"
