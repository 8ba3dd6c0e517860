#!/usr/bin/env bash
# Installs what is missing, builds, and starts Dotweave on the bundled sample pictures.
# It runs in a copy of samples/ (build/samples), so what a session saves or rewrites
# there leaves the repository's samples as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/${DOTWEAVE_BUILD_DIR:-build}"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
mkdir -p "$build/samples"
cp -n "$root"/samples/* "$build/samples/"
cd "$build/samples"
exec "$build/dotweave" "$@"
