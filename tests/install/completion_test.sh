#!/usr/bin/env bash
# dotweave-convert's bash completion, against the real program and against a stand-in
# whose help is laid out as CLI11 lays it out, so that a change of option parser or a new
# command keeps completing.
#
#   completion_test.sh COMPLETION_SCRIPT DOTWEAVE_CONVERT
set -uo pipefail
completion=$(realpath "$1") convert=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# shellcheck source=/dev/null
source "$completion"

# The words offered for the command line "$@" (the last word is the one completed).
offered() {
    local program=$1
    shift
    COMP_WORDS=("$program" "$@")
    COMP_CWORD=$(($# ))
    COMPREPLY=()
    _dotweave_convert
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# expect PROGRAM "LINE" has|lacks|is "WORDS"
expect() {
    local program=$1 line=$2 how=$3 words=$4 got word
    read -ra parts <<<"$line"
    [[ $line == *" " || -z $line ]] && parts+=("")
    got=$(cd "$work/cwd" && offered "$program" "${parts[@]}")
    case $how in
        is) [ "$got" = "$words" ] && return ;;
        has) for word in $words; do [[ " $got " == *" $word "* ]] || { how="has $word:"; break; }; done
             [[ $how == has ]] && return ;;
        lacks) for word in $words; do [[ " $got " != *" $word "* ]] || { how="lacks $word:"; break; }; done
               [[ $how == lacks ]] && return ;;
    esac
    echo "FAIL: $(basename "$program") '$line': expected $how [$words], got [$got]"
    failures=$((failures + 1))
}

mkdir -p "$work/cwd/out_folder" "$work/cwd/other"
touch "$work/cwd/out_file.png"

# The program as it is.
expect "$convert" ""                      has   "planes png stereogram"
expect "$convert" "st"                    is    "stereogram"
expect "$convert" "ren"                   is    "render"
expect "$convert" "render --l"            is    "--level --lines --lossy"
expect "$convert" "render x.png --dots "  is    "bw colour grey"
expect "$convert" "render x.png --size "  is    ""
expect "$convert" "render x.png -o o"     is    "other out_file.png out_folder"
expect "$convert" "stereogram --m"        is    "--mono"
expect "$convert" "stereogram -"          has   "-o --output -j --jobs --png --scale --conditions --no-marks"
expect "$convert" "planes --"             has   "--depth --indexed"
expect "$convert" "planes --"             lacks "--mono --png --jobs"
expect "$convert" "png --s"               is    "--scale"
expect "$convert" "stereogram --scale "   is    ""
expect "$convert" "stereogram -j "        is    ""
expect "$convert" "stereogram x.png -o o" is    "other out_folder"
expect "$convert" "stereogram x.png "     is    ""
expect "$convert" "-"                     has   "--help --version --quiet --verbose"

# A stand-in answering as a CLI11 program does, with a command this file has never heard of.
fake="$work/cli11-convert"
cat >"$fake" <<'PROGRAM'
#!/bin/sh
case "$*" in
"stereogram --help") cat <<'TEXT' ;;
Stereograms in batch
Usage: dotweave-convert stereogram [OPTIONS] INPUT...

Positionals:
  INPUT TEXT ... REQUIRED     inputs

Options:
  -h,--help                   Print this help message and exit
  -o,--output TEXT REQUIRED   where the stereograms go
  --png                       PNG files
  --mono                      black and white dots
  -j,--jobs UINT              pictures made at once
TEXT
"reveal --help") cat <<'TEXT' ;;
The depth map hidden in a stereogram
Usage: dotweave-convert reveal [OPTIONS] IN OUT

Options:
  -h,--help                   Print this help message and exit
  --scale INT:INT in [1 - 16] every dot N x N
  --text                      a text depth map
TEXT
*) cat <<'TEXT' ;;
PNG files and plane sets, stereograms in batch
Usage: dotweave-convert [OPTIONS] SUBCOMMAND

Options:
  -h,--help                   Print this help message and exit
  --version                   Display program version information and exit

Subcommands:
  planes                      A PNG file into a plane set
  stereogram                  Stereograms in batch
  reveal                      The depth map hidden in a stereogram
TEXT
esac
PROGRAM
chmod +x "$fake"
expect "$fake" ""                    is    "planes reveal stereogram"
expect "$fake" "re"                  is    "reveal"
expect "$fake" "reveal --"           is    "--help --scale --text"
expect "$fake" "stereogram --"       has   "--output --jobs --mono --png"
expect "$fake" "stereogram --"       lacks "--text --version"
expect "$fake" "reveal --scale "     is    ""
expect "$fake" "stereogram -j "      is    ""
expect "$fake" "stereogram -o out_f" is    ""

[ "$failures" -eq 0 ] || exit 1
echo "completion offers the commands and options the program's help names"
