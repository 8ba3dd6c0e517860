#!/usr/bin/env bash
# Installs the Debian packages Dotweave needs to build, run and test, where missing.
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  libpng-dev libsdl2-dev libcli11-dev
  xfonts-shinonome pcf2bdf
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick x11-utils libx11-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
