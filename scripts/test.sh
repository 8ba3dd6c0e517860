#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Beyond building and running: GoogleTest and Google Benchmark; a virtual X server, a window
# manager, and the tools that drive and photograph the window; groff, desktop-file-utils, dpkg-dev, file and lintian
# for the checks of the installed tree and the Debian package; Python for the check of the texts'
# CP932 bytes; clang-format for the format check; ffmpeg to play the animations back; Emscripten,
# Chromium, and JSZip with esbuild for the page's test.
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xdotool imagemagick x11-utils libx11-dev
  groff-base desktop-file-utils dpkg-dev file lintian
  python3 clang-format ffmpeg
  emscripten node-acorn chromium node-jszip esbuild
)
"$root/scripts/deps.sh" "${test_packages[@]}"
"$root/scripts/build.sh" -DDOTWEAVE_TESTS=ON
cd "$root/${DOTWEAVE_BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" "$@"
