#!/usr/bin/env bash
# The long soak: one session of many cycles (load, make, save, change the conditions)
# under AddressSanitizer and LeakSanitizer, with the peak memory after the first cycles
# and at the end.
#
#   tests/robustness/soak.sh [FIRST_LOOK] [CYCLES]     (default 50 300)
#
# Builds the sanitizer build in $DOTWEAVE_BUILD_DIR (default build-sanitize/).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${DOTWEAVE_BUILD_DIR:-$root/build-sanitize}"
case $build in /*) ;; *) build="$root/$build" ;; esac
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOTWEAVE_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target test_robustness dotweave >/dev/null
DOTWEAVE_SOAK_CYCLES="${1:-50} ${2:-300}" "$build/tests/test_robustness" --gtest_filter='Soak.*'
