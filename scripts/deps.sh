#!/usr/bin/env bash
# Installs, where missing, the Debian packages Dotweave needs to build and run, and the
# further packages named as arguments (scripts/test.sh names what the tests need).
set -euo pipefail
packages=(
  g++ cmake make
  libpng-dev libjpeg62-turbo-dev libwebp-dev libsdl2-dev libcli11-dev libunibreak-dev pkg-config
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  xfonts-shinonome pcf2bdf
  "$@"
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
