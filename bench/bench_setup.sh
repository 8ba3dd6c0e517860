# Sourced by the bench scripts: the repository and build folder, tools installed where
# missing, programs built where missing, and a work folder removed at the end.
# DOTWEAVE_BUILD_DIR: the build folder (relative to the repository, or absolute).

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The build folder in $build: DOTWEAVE_BUILD_DIR, or the default given.
bench_build_dir() {   # default, relative to the repository
  build="${DOTWEAVE_BUILD_DIR:-$root/$1}"
  case $build in /*) ;; *) build="$root/$build" ;; esac
}

install_package() {   # command, Debian package
  command -v "$1" >/dev/null && return
  if [ "$(id -u)" -eq 0 ]; then
    echo "installing $2" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$2" >/dev/null
  else
    echo "$1 is missing: install it with  sudo apt-get install $2" >&2
    exit 1
  fi
}

# Configures and builds the target when the program is not there yet; a bench measures what
# is built, so an existing build is taken as it is.
build_if_missing() {   # program path, target
  [ -x "$1" ] && return
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target "$2" >/dev/null
}

# A fresh folder in $work, the current directory from now on, removed when the script ends.
enter_work_folder() {   # name
  work="$(mktemp -d "${TMPDIR:-/tmp}/dotweave-$1-XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  cd "$work"
}

# The median of numbers read one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The reveal benches' programs, built in build-bench/ (or DOTWEAVE_BUILD_DIR) with the benchmarks
# on, and the peers they use: $convert and $tool.
build_reveal_tools() {
  bench_build_dir build-bench
  install_package pamstereogram netpbm
  install_package convert imagemagick
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOTWEAVE_BENCH=ON >/dev/null
  cmake --build "$build" -j"$(nproc)" --target dotweave-convert reveal_tool >/dev/null
  convert="$build/tools/dotweave-convert"
  tool="$build/bench/reveal_tool"
}
