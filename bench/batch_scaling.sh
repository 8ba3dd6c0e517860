#!/usr/bin/env bash
# How a batch of stereograms scales with its size, the size of the folder it writes into, and
# the number of cores: dotweave-convert stereogram, plane sets in and out.
#
#   bench/batch_scaling.sh [--tsv] [RUNS]
#
# Each row is one case, the median of RUNS runs (default 5) of the whole process; "ratio" is
# the time per picture against the first row's (goal: at most 1.5), or for the last row the
# speed-up of all cores over one job (goal: at least 5). "calls" is the system calls a
# picture, counted with strace -c over a run of its own (where strace is installed).
#
#   100 into an empty folder          the reference
#   10000 into one folder             the batch and its folder grow together
#   100 into a folder of 10000 files  a folder that is already full
#   1000, one job / 1000, all cores   the same pictures with -j 1 and one job per core
#   file work alone                   bench/file_work_floor.cpp: only the 1000 sets' files
#                                     written and linked into one folder, by one thread and by
#                                     one a core: what the all-cores batch cannot go below
#
# The inputs are hard links to one plane set, so reading them costs the same in every case.
# The cases take turns, and every run starts after a sync (not timed), so the files an earlier
# run wrote are not still being written back while a later one runs.
# Every run writes into a folder of its own, and all are removed only at the end: on a file
# system without a journal, ext4 passes over the inodes freed in the last minute or more one
# by one whenever it makes a file, so removing one run's 40000 files would slow every file the
# next run makes, a cost of the benchmark and not of the batch.
# --tsv: the three goals alone, as bench/speed_table.sh takes them (what, ours, reference,
# ratio, goal operator, goal bound, tab-separated).
# DOTWEAVE_BUILD_DIR: where dotweave-convert is built (default build/; built if missing).
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"
tsv=false
if [ "${1:-}" = --tsv ]; then tsv=true; shift; fi
runs=${1:-5}
bench_build_dir build

convert="$build/tools/dotweave-convert"
build_if_missing "$convert" dotweave-convert

enter_work_folder batch

# 10000 input sets and 10000 other files, made without a process a file (perl is always there).
mkdir in full
cp "$root"/samples/DISC.{B1,R1,G1,E1} .
perl -e 'for my $i (1..10000) { for my $e ("B1","R1","G1","E1") {
           link("DISC.$e", sprintf("in/P%05d.$e", $i)) or die "link: $!" } }
         for my $i (1..10000) { open(my $f, ">", sprintf("full/OLD%05d.B1", $i)) or die "open: $!" }'

inputs() {   # the first N input sets
  local i
  for ((i = 1; i <= $1; i++)); do printf 'in/P%05d\n' "$i"; done
}

# Microseconds of one batch of N pictures into a folder of its own with JOBS; the folder is
# made from TEMPLATE (empty when none) first. JOBS "all": one per core.
run_once() {   # N JOBS TEMPLATE
  local out
  out=$(mktemp -d out.XXXXXX)
  if [ -n "$3" ]; then cp -al "$3"/. "$out"; fi
  local start end list
  mapfile -t list < <(inputs "$1")
  sync   # the last run's files written back, not left to slow this one
  start=$(date +%s%N)
  if [ "$2" = all ]; then "$convert" stereogram -o "$out" "${list[@]}" >/dev/null
  else "$convert" stereogram -o "$out" -j "$2" "${list[@]}" >/dev/null; fi
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

median_of() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

# Every case run RUNS times, the cases taking turns so that each meets the machine as it is
# at the time (on a shared machine its speed drifts over a minute); median[NAME] is the
# median in microseconds.
declare -A median
in_turns() {   # "NAME N JOBS TEMPLATE"... (TEMPLATE "-": none)
  local -A times=()
  local r case_line name n jobs template
  for ((r = 0; r < runs; r++)); do
    for case_line in "$@"; do
      read -r name n jobs template <<<"$case_line"
      [ "$template" = - ] && template=""
      times[$name]+=" $(run_once "$n" "$jobs" "$template")"
    done
  done
  for case_line in "$@"; do
    read -r name _ <<<"$case_line"
    # shellcheck disable=SC2086  # the times, one word each
    median[$name]=$(median_of ${times[$name]})
  done
}

calls_per_picture() {   # N TEMPLATE
  command -v strace >/dev/null || { echo "-"; return; }
  local out list
  out=$(mktemp -d out.XXXXXX)
  if [ -n "$2" ]; then cp -al "$2"/. "$out"; fi
  mapfile -t list < <(inputs "$1")
  strace -f -c -o strace.txt "$convert" stereogram -o "$out" -j 1 "${list[@]}" >/dev/null
  awk -v n="$1" '$NF == "total" { printf "%d", $(NF - 2) / n }' strace.txt
}

# The file work alone, in microseconds: THREADS.
${CXX:-c++} -O2 -std=c++20 -pthread -o file_work_floor "$root/bench/file_work_floor.cpp"
floor_once() { local out; out=$(mktemp -d out.XXXXXX); sync; ./file_work_floor "$1" 1000 "$out"; }
floor_median() {
  local times=() r
  for ((r = 0; r < runs; r++)); do times+=("$(floor_once "$1")"); done
  median_of "${times[@]}"
}

cores=$(nproc)
ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
per_picture_ms() { awk -v us="$1" -v n="$2" 'BEGIN { printf "%.2f", us / 1e3 / n }'; }

run_once 100 1 "" >/dev/null   # caches warm before the first figure
in_turns "empty 100 1 -" "grown 10000 1 -" "crowded 100 1 full" "one 1000 1 -" "all 1000 all -"
empty=${median[empty]} grown=${median[grown]} crowded=${median[crowded]} one=${median[one]} all=${median[all]}
floor_one=$(floor_median 1)
floor_all=$(floor_median "$cores")

if $tsv; then
  reference="100 into an empty folder $(per_picture_ms "$empty" 100) ms"
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
    "batch: 10000 pictures into one folder, a picture" "$(per_picture_ms "$grown" 10000) ms" "$reference" \
    "$(ratio_of "$((grown / 100))" "$empty")" "<=" 1.5 \
    "batch: 100 pictures into a folder of 10000 files, a picture" "$(per_picture_ms "$crowded" 100) ms" \
    "$reference" "$(ratio_of "$crowded" "$empty")" "<=" 1.5 \
    "batch: 1000 pictures, all $cores cores against -j 1" "$(per_picture_ms "$all" 1000) ms a picture" \
    "-j 1 $(per_picture_ms "$one" 1000) ms" "$(ratio_of "$one" "$all")" ">=" 5 \
    "batch: the file work of 1000 pictures alone, all $cores cores against one thread" \
    "$(per_picture_ms "$floor_all" 1000) ms a picture" "one thread $(per_picture_ms "$floor_one" 1000) ms" \
    "$(ratio_of "$floor_one" "$floor_all")" "" ""
  exit 0
fi

printf '%-34s %8s %5s %9s %11s %6s %6s\n' case pictures jobs seconds ms/picture ratio calls
row() {   # NAME N JOBS MICROSECONDS RATIO CALLS
  awk -v name="$1" -v n="$2" -v jobs="$3" -v us="$4" -v ratio="$5" -v calls="$6" 'BEGIN {
    printf "%-34s %8d %5s %9.3f %11.3f %6s %6s\n", name, n, jobs, us / 1e6, us / 1e3 / n, ratio, calls }'
}
row "100 into an empty folder" 100 1 "$empty" 1.00 "$(calls_per_picture 100 "")"
row "10000 into one folder" 10000 1 "$grown" "$(ratio_of "$((grown / 100))" "$empty")" -
row "100 into a folder of 10000 files" 100 1 "$crowded" "$(ratio_of "$crowded" "$empty")" \
  "$(calls_per_picture 100 full)"
row "1000, one job" 1000 1 "$one" "$(ratio_of "$((one / 10))" "$empty")" -
row "1000, all cores" 1000 "$cores" "$all" "x$(ratio_of "$one" "$all")" -
row "file work alone, one thread" 1000 1 "$floor_one" - -
row "file work alone, all cores" 1000 "$cores" "$floor_all" "x$(ratio_of "$floor_one" "$floor_all")" -
