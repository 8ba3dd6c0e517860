#!/usr/bin/env bash
# Every speed figure with its goal in one table: the generator against the plain loop,
# one picture against pamstereogram from a plane set and from PNG, and batches as they
# and their folders grow.
#
#   bench/speed_table.sh [RUNS]
#
# - generator: dotweave_bench (the generator through the graphics kit and the same steps as a
#   plain loop over index arrays, on the same picture in the same run), medians of RUNS x 2
#   repetitions taken in turns;
# - one picture: bench/compare.sh --tsv RUNS (whole processes, medians of RUNS runs each,
#   the two tools taking turns);
# - batches: bench/batch_scaling.sh, where it is there.
# RUNS defaults to 7. DOTWEAVE_BUILD_DIR: the build (default build/), configured with
# -DDOTWEAVE_BENCH=ON (Google Benchmark installed first) when it has no benchmarks yet;
# dotweave_bench and dotweave-convert are brought up to date before measuring.
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
runs=${1:-7}
bench_build_dir build
export DOTWEAVE_BUILD_DIR="$build"

bench="$build/bench/dotweave_bench"
if [ ! -f "$build/bench/Makefile" ] && [ ! -f "$build/bench/build.ninja" ] && [ ! -f "$build/build.ninja" ]; then
  if ! dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q 'install ok installed'; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "Google Benchmark is missing: install it with  sudo apt-get install libbenchmark-dev" >&2
      exit 1
    fi
    echo "installing libbenchmark-dev" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libbenchmark-dev >/dev/null
  fi
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOTWEAVE_BENCH=ON >/dev/null
fi
# The figures are of the sources as they stand.
cmake --build "$build" -j"$(nproc)" --target dotweave_bench dotweave-convert >/dev/null

enter_work_folder speed

# Medians in microseconds: name<TAB>us, one line each for generator/1, generator/0, baseline/1, baseline/0.
"$bench" --benchmark_repetitions=$((runs * 2)) --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /_median"?$/ { name = $1; gsub(/"/, "", name); sub(/_median$/, "", name);
                               scale = $5 ~ /ms/ ? 1000 : $5 ~ /ns/ ? 0.001 : 1; print name "\t" $3 * scale }' \
  >"$work/generator.tsv"
"$root/bench/compare.sh" --tsv "$runs" >"$work/pictures.tsv"
batch_rows=""
if [ -x "$root/bench/batch_scaling.sh" ]; then
  "$root/bench/batch_scaling.sh" --tsv >"$work/batches.tsv"
  batch_rows="$work/batches.tsv"
fi

field() { awk -F'\t' -v name="$2" -v column="$3" '$1 == name { print $column }' "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# met when the ratio is below (goal "<"), at most ("<=") or at least (">=") the bound; no goal: nothing
verdict() {
  [ -n "$2" ] || return 0
  awk -v r="$1" -v op="$2" -v bound="$3" 'BEGIN {
    ok = op == "<" ? r < bound : op == "<=" ? r <= bound + 1e-9 : r >= bound - 1e-9; print ok ? "met" : "missed" }'
}

row_format='| %s | %s | %s | %s | %s %s | %s |\n'
rows=()
add_row() {   # what, ours, reference, ratio, goal operator, goal bound
  rows+=("$(printf "$row_format" "$1" "$2" "$3" "$4" "$5" "$6" "$(verdict "$4" "$5" "$6")")")
}

for kind in 1:colour 0:mono; do
  arg=${kind%%:*} label=${kind#*:}
  ours=$(field "$work/generator.tsv" "generator/$arg" 2)
  plain=$(field "$work/generator.tsv" "baseline/$arg" 2)
  add_row "generator, one 640×400 picture, $label (dotweave_bench)" "$(printf '%.0f µs' "$ours")" \
    "plain loop $(printf '%.0f µs' "$plain")" "$(ratio "$ours" "$plain")" "<=" 1.5
done
picture_row() {   # name, label, bound ("" for none)
  local ours theirs
  ours=$(field "$work/pictures.tsv" "$1" 2) theirs=$(field "$work/pictures.tsv" "$1" 5)
  add_row "one 640×400 picture, $2" "$ours ms" "pamstereogram $theirs ms" "$(ratio "$ours" "$theirs")" \
    "${3:+<=}" "$3"
}
picture_row mono_planes "black and white, from a plane set" 0.5
picture_row colour_planes "colour, from a plane set" 0.3
# From PNG the goals are the plane set's; decoding adds what pamstereogram's raw PGM does not have.
picture_row mono "black and white, from PNG" ""
picture_row colour "colour, from PNG" ""
batch_ours=$(field "$work/pictures.tsv" batch 2) batch_theirs=$(field "$work/pictures.tsv" batch 5)
add_row "16 pictures of 640×400 in one batch (all cores) against one of 2560×1600" "$batch_ours ms" \
  "pamstereogram $batch_theirs ms" "$(ratio "$batch_ours" "$batch_theirs")" "<" 1
# bench/batch_scaling.sh --tsv: what<TAB>ours<TAB>reference<TAB>ratio<TAB>goal operator<TAB>goal bound
if [ -n "$batch_rows" ]; then
  while IFS=$'\t' read -r what ours reference value op bound; do
    add_row "$what" "$ours" "$reference" "$value" "$op" "$bound"
  done <"$batch_rows"
fi

echo "$(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1); $runs runs a figure"
echo
echo "| what | Dotweave | against | ratio | goal | |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
[ -n "$batch_rows" ] || echo "(batches: bench/batch_scaling.sh is not there yet)"
