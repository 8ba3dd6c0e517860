#!/usr/bin/env bash
# The manual pages keep up with the programs: dotweave-convert(1), as the build wrote it from
# the help, describes every command and option that the program's help names, dotweave(1)
# every DOTWEAVE_ variable named in the program.
#
#   manual_test.sh SOURCE_DIR DOTWEAVE_CONVERT CONVERT_PAGE
set -uo pipefail
source_dir=$1 convert=$2 convert_page=$3
failures=0
# The completion's readers of the help serve here as well.
# shellcheck source=/dev/null
source "$source_dir/packaging/dotweave-convert.bash-completion"

missing() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

# The page's text with "\-" as "-" and the font escapes taken out.
page_text() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$1"; }

page=$convert_page
text=$(page_text "$page")
commands=$(_dotweave_convert_commands "$convert")
[ -n "$commands" ] || missing "dotweave-convert --help names no commands"
for option in $(_dotweave_convert_help "$convert" "" | _dotweave_convert_options); do
    grep -qE -- "(^|[^A-Za-z0-9-])$option([^A-Za-z0-9-]|$)" <<<"$text" ||
        missing "dotweave-convert.1 does not describe the option $option"
done
for command in $commands; do
    grep -qE "^\.SS \"?$command( |\"|$)" <<<"$text" ||
        missing "dotweave-convert.1 has no section for the command $command"
    for option in $(_dotweave_convert_help "$convert" "$command" | _dotweave_convert_options); do
        grep -qE -- "(^|[^A-Za-z0-9-])$option([^A-Za-z0-9-]|$)" <<<"$text" ||
            missing "dotweave-convert.1 does not describe the option $option of $command"
    done
done

page="$source_dir/docs/man/dotweave.1"
text=$(page_text "$page")
for variable in $(grep -rhoE '"DOTWEAVE_[A-Z_]+"' "$source_dir/src" | tr -d '"' | sort -u); do
    grep -qx "\.B $variable" <<<"$text" || missing "docs/man/dotweave.1 does not describe the variable $variable"
done

[ "$failures" -eq 0 ] || exit 1
echo "the manual pages name every command, option and variable"
