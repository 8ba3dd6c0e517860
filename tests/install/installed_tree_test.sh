#!/usr/bin/env bash
# `cmake --install` into a scratch prefix, then the installed programs run from there: the
# tree holds what a user and a desktop need, and nothing of the build's own tools.
#
#   installed_tree_test.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 version=$3
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/install_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"

check_tree "$prefix"
check_man_pages "$prefix/share/man/man1"
check_desktop_entry "$prefix" "$prefix"
check_programs_run "$prefix/bin" "$prefix/share/dotweave/samples" "$version"
check_desktop_launcher "$prefix/libexec/dotweave/dotweave-desktop" "$prefix/share/dotweave/samples"
echo "the installed tree is whole and its programs run"
