#!/usr/bin/env bash
# Every C++ file the repository tracks is as clang-format (.clang-format) lays it out.
set -euo pipefail
root="$1"
command -v clang-format >/dev/null || { echo "clang-format is missing: the format is not checked"; exit 77; }
cd "$root"
git rev-parse --git-dir >/dev/null 2>&1 || { echo "not a git checkout: the format is not checked"; exit 77; }
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
