#!/usr/bin/env bash
# Installs what is missing, builds, and starts Dotweave on the bundled sample pictures.
# It runs in a copy of samples/ (build/samples), so what a session saves or rewrites
# there leaves the repository's samples as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/${DOTWEAVE_BUILD_DIR:-build}"
"$root/scripts/deps.sh"
# A first build leaves the tests out: their packages are scripts/test.sh's to install.
configure=()
[ -f "$build/CMakeCache.txt" ] || configure=(-DDOTWEAVE_TESTS=OFF)
"$root/scripts/build.sh" "${configure[@]}"
mkdir -p "$build/samples"
cp -n "$root"/samples/* "$build/samples/"
cd "$build/samples"
exec "$build/dotweave" "$@"
