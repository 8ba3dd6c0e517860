#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
cd "$root/${DOTWEAVE_BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" "$@"
