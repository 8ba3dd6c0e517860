#!/usr/bin/env bash
# How long the program takes from its start to the first wait for a key, as a whole process.
#
#   bench/startup.sh [RUNS]
#
# Runs dotweave under the headless display with an empty key script: at the first wait for
# a key (the main menu, after the video mode, the cleared pages and @DEFAULT.RDS) the
# script is exhausted and the machine switches off, so the process ends there. RUNS runs
# (default 200) after a few to warm the caches; prints the median and the spread. Uses
# hyperfine when it is installed, else a loop of the shell's own clock.
# DOTWEAVE_BUILD_DIR: where dotweave is built (default build/; built if missing).
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
runs=${1:-200}
bench_build_dir build
program="$build/dotweave"
build_if_missing "$program" dotweave

enter_work_folder startup
: >keys.txt
mkdir snaps
export DOTWEAVE_DISPLAY=headless DOTWEAVE_KEYS="$work/keys.txt" DOTWEAVE_SNAP_DIR="$work/snaps"

# The run must really end at the first wait: exit code 0 and nothing on standard error.
if ! "$program" 2>errors.txt || [ -s errors.txt ]; then
  echo "dotweave did not end cleanly at its first wait:" >&2
  cat errors.txt >&2
  exit 1
fi

echo "$(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1)"
if command -v hyperfine >/dev/null; then
  hyperfine -N --style none --warmup 20 --runs "$runs" --export-csv times.csv "$program" >/dev/null 2>&1
  # command,mean,stddev,median,user,system,min,max in seconds
  tail -1 times.csv | awk -F, -v runs="$runs" '{
    printf "start to first key wait, %d runs (hyperfine): median %.2f ms, mean %.2f ms +- %.2f, min %.2f ms, max %.2f ms; user %.2f ms, system %.2f ms\n",
      runs, $4 * 1000, $2 * 1000, $3 * 1000, $7 * 1000, $8 * 1000, $5 * 1000, $6 * 1000 }'
else
  for _ in $(seq 20); do "$program"; done
  for _ in $(seq "$runs"); do
    start=$EPOCHREALTIME
    "$program"
    end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
  done | sort -n | awk -v runs="$runs" '{ v[NR] = $1 }
    END { printf "start to first key wait, %d runs (shell clock): median %.2f ms, min %.2f ms, 90th percentile %.2f ms\n",
          runs, (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[int(NR * 0.9)] }'
fi
