#!/usr/bin/env bash
# Builds Dotweave into build/ (or $DOTWEAVE_BUILD_DIR); DOTWEAVE_SANITIZE=1 adds ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${DOTWEAVE_BUILD_DIR:-build}
sanitize=OFF
[ "${DOTWEAVE_SANITIZE:-0}" = 1 ] && sanitize=ON
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOTWEAVE_SANITIZE=$sanitize "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
