#!/usr/bin/env bash
# Makes the README's reveal pictures in docs/: a stereogram of Japanese text and the depth
# map revealed from it.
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
