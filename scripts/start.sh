#!/usr/bin/env bash
# Installs what is missing, builds, and starts Dotweave on the bundled sample pictures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
cd "$root/samples"
exec "$root/${DOTWEAVE_BUILD_DIR:-build}/dotweave" "$@"
