#!/usr/bin/env bash
# Makes the README's screen pictures in docs/ with the headless display:
#   docs/make_pictures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs dotweave on freshly drawn samples with the key script $1; snapshots go to $work/snaps.
run() {
  rm -rf "$work/samples" && "$build/tools/dotweave-make-samples" "$work/samples"
  mkdir -p "$work/snaps"
  printf '%s\n' "$1" > "$work/keys"
  (cd "$work/samples" && DOTWEAVE_DISPLAY=headless DOTWEAVE_KEYS="$work/keys" DOTWEAVE_SNAP_DIR="$work/snaps" \
     DOTWEAVE_DRIVES="A=$work/samples" "$build/dotweave")
}

# The file selector's items: DISC PYRAMID RINGS RITTAI / SCENE TILES [A:]
scene='"L" Enter Down Enter Up Enter Space'
rittai='"L" Enter Right Right Right Enter Up Enter Space'

# The main menu over the loaded SCENE, switched to full brightness with the space bar;
# then the creation-conditions screen of that picture.
run "$scene Space snap main-menu \"O\" Enter snap conditions"
# The finished stereogram of RITTAI, as it stays on the screen until a key is pressed.
run "$rittai \"M\" Enter snap stereogram"

for name in main-menu conditions stereogram; do cp "$work/snaps/$name.png" "$root/docs/$name.png"; done
