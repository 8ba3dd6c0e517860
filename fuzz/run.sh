#!/usr/bin/env bash
# Builds the fuzz targets (AddressSanitizer and UndefinedBehaviorSanitizer on) and fuzzes
# them side by side.
#
#   fuzz/run.sh [-f afl|libfuzzer|both] [-t SECONDS] [-m] [TARGET...]
#
# TARGET: settings planes png jpeg webp key_script console text options render reveal (default: all). -f: which fuzzer (default
# both: afl++ on the GCC build the program ships as, libFuzzer on a clang build, which is
# many times faster). -t: how long each runs (default 600). -m: afterwards, minimise each
# target's seeds and findings on edge coverage (afl-cmin -e) and put the findings that
# remain into fuzz/corpus/TARGET as found-*; the hand-made seeds stay. Builds and findings
# go to $DOTWEAVE_FUZZ_BUILD_DIR (default build-fuzz/): findings/afl/TARGET and
# findings/libfuzzer/TARGET. Ends non-zero when any target found a crash, a hang or a leak.
#
# Both fuzz at libFuzzer's own memory limit, 2 GB, and count running out of it as a finding
# (libFuzzer writes it as oom-*; for afl++ the sanitizer aborts on an allocation past the
# limit or on the process growing past it, which afl++ files as a crash): a reader that
# takes gigabytes for a small file is a fault even where the machine has them.
#
# afl++'s GCC plugin compilers (afl-g++-fast) would build the program as it ships, but
# Debian's plugin refuses its own GCC ("incompatible versions"), so the afl build uses
# afl-g++, which instruments through the assembler and has no persistent mode (one process
# per input).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${DOTWEAVE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
fuzzer=both
seconds=600
minimise=0
while getopts "f:t:m" option; do
  case $option in
    f) fuzzer=$OPTARG ;;
    t) seconds=$OPTARG ;;
    m) minimise=1 ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(settings planes png jpeg webp key_script console text options render reveal)
use_afl=0 use_libfuzzer=0
case $fuzzer in
  afl) use_afl=1 ;;
  libfuzzer) use_libfuzzer=1 ;;
  both) use_afl=1 use_libfuzzer=1 ;;
  *) echo "-f takes afl, libfuzzer or both" >&2; exit 2 ;;
esac
build_afl=$use_afl
[ "$minimise" = 1 ] && build_afl=1   # afl-cmin runs the afl build

install_package() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed' && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing $1" >&2
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$1" >/dev/null
}

# Largest input each target is given: a plane file past the plane's memory window needs
# more than 32768 bytes.
max_len() {
  case $1 in
    planes) echo 140000 ;;
    png | jpeg | webp) echo 65536 ;;
    render | reveal) echo 4096 ;;
    *) echo 8192 ;;
  esac
}

if [ "$build_afl" = 1 ]; then
  install_package afl++
  AFL_QUIET=1 CC=afl-gcc CXX=afl-g++ cmake -S "$root/fuzz" -B "$out/afl" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDOTWEAVE_SANITIZE=ON >/dev/null
  AFL_QUIET=1 cmake --build "$out/afl" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null
fi
if [ "$use_libfuzzer" = 1 ]; then
  install_package clang
  install_package libclang-rt-dev   # libFuzzer's runtime
  CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$out/libfuzzer" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$out/libfuzzer" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null
fi

# Inputs are written to files; those of crashing inputs stay behind, so they go in here.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/dotweave-fuzz-run-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

memory_limit_mb=2048
export AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
# afl++ wants abort_on_error and symbolize=0 whenever ASAN_OPTIONS is set.
afl_asan_options="abort_on_error=1:symbolize=0:allocator_may_return_null=0"
afl_asan_options+=":malloc_limit_mb=$memory_limit_mb:hard_rss_limit_mb=$memory_limit_mb"
names=() pids=()
for t in "${targets[@]}"; do
  dict=()
  if [ "$use_afl" = 1 ]; then
    findings="$out/findings/afl/$t"
    rm -rf "$findings" && mkdir -p "$findings"
    [ -f "$root/fuzz/dict/$t.dict" ] && dict=(-x "$root/fuzz/dict/$t.dict")
    TMPDIR="$scratch" ASAN_OPTIONS="$afl_asan_options" afl-fuzz -i "$root/fuzz/corpus/$t" -o "$findings" -m none -t 2000 -V "$seconds" \
      "${dict[@]}" -- "$out/afl/fuzz_$t" @@ >"$findings/log.txt" 2>&1 &
    names+=("afl $t") pids+=($!)
  fi
  if [ "$use_libfuzzer" = 1 ]; then
    findings="$out/findings/libfuzzer/$t"
    rm -rf "$findings" && mkdir -p "$findings/corpus" "$findings/artifacts"
    dict=()
    [ -f "$root/fuzz/dict/$t.dict" ] && dict=(-dict="$root/fuzz/dict/$t.dict")
    TMPDIR="$scratch" "$out/libfuzzer/fuzz_$t" -max_total_time="$seconds" -max_len="$(max_len "$t")" \
      -timeout=10 -rss_limit_mb="$memory_limit_mb" -malloc_limit_mb="$memory_limit_mb" -print_final_stats=1 \
      -artifact_prefix="$findings/artifacts/" "${dict[@]}" \
      "$findings/corpus" "$root/fuzz/corpus/$t" >"$findings/log.txt" 2>&1 &
    names+=("libfuzzer $t") pids+=($!)
  fi
done
echo "fuzzing ${targets[*]} for ${seconds}s with $fuzzer (logs under $out/findings)"
status=0
for i in "${!pids[@]}"; do wait "${pids[$i]}" || { echo "${names[$i]}: the fuzzer stopped on a finding"; status=1; }; done

count() { find "$1" -type f -name "$2" 2>/dev/null | wc -l; }
printf '%-10s %-11s %11s %8s %7s %9s\n' fuzzer target execs exec/s corpus findings
for t in "${targets[@]}"; do
  if [ "$use_afl" = 1 ]; then
    stats="$out/findings/afl/$t/default/fuzzer_stats"
    value() { sed -n "s/^$1 *: *//p" "$stats"; }
    found=$(( $(count "$out/findings/afl/$t/default/crashes" 'id:*') + $(count "$out/findings/afl/$t/default/hangs" 'id:*') ))
    printf '%-10s %-11s %11s %8s %7s %9s\n' afl "$t" "$(value execs_done)" "$(value execs_per_sec)" \
      "$(value corpus_count)" "$found"
    [ "$found" -eq 0 ] || status=1
  fi
  if [ "$use_libfuzzer" = 1 ]; then
    log="$out/findings/libfuzzer/$t/log.txt"
    found=$(count "$out/findings/libfuzzer/$t/artifacts" '*')
    printf '%-10s %-11s %11s %8s %7s %9s\n' libfuzzer "$t" "$(sed -n 's/^stat::number_of_executed_units: //p' "$log")" \
      "$(sed -n 's/^stat::average_exec_per_sec: //p' "$log")" "$(count "$out/findings/libfuzzer/$t/corpus" '*')" "$found"
    [ "$found" -eq 0 ] || status=1
  fi
done

if [ "$minimise" = 1 ]; then
  for t in "${targets[@]}"; do
    all="$out/findings/minimise/$t/all" minimal="$out/findings/minimise/$t/minimal"
    rm -rf "$all" "$minimal" && mkdir -p "$all"
    cp "$root/fuzz/corpus/$t"/* "$all/"
    n=0
    for f in "$out/findings/afl/$t/default/queue"/id:* "$out/findings/libfuzzer/$t/corpus"/*; do
      [ -f "$f" ] && cp "$f" "$all/new-$((n += 1))"
    done
    # Edge coverage only: hit counts would keep hundreds of near-copies.
    AFL_QUIET=1 TMPDIR="$scratch" ASAN_OPTIONS="$afl_asan_options" afl-cmin -e -i "$all" -o "$minimal" -m none -t 5000 -- "$out/afl/fuzz_$t" @@ \
      >"$out/findings/minimise/$t.log" 2>&1
    rm -f "$root/fuzz/corpus/$t"/found-*
    for f in "$minimal"/*; do
      case $(basename "$f") in
        new-* | found-*) cp "$f" "$root/fuzz/corpus/$t/found-$(sha1sum "$f" | cut -c1-12)" ;;
      esac
    done
    echo "$t: $(ls "$root/fuzz/corpus/$t" | wc -l) corpus files"
  done
fi
exit $status
