# Checks shared by the installed-tree and the Debian-package tests; sourced.

fail() { echo "FAIL: $*" >&2; exit 1; }

icon_sizes=(16 22 24 32 48 64 128 256)
sample_bases=(DISC PYRAMID RINGS RITTAI SCENE TILES)

# The width and height in a PNG file's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }

# ROOT/bin holds the three programs and nothing else; the data files are all there.
check_tree() {
    local root=$1 size base ext
    [ "$(cd "$root/bin" && ls | sort | tr '\n' ' ')" = "dotweave dotweave-convert dotweave-make-samples " ] ||
        fail "bin/ holds: $(ls "$root/bin" | tr '\n' ' ') (wanted the three programs only)"
    for program in dotweave dotweave-convert dotweave-make-samples; do
        [ -x "$root/bin/$program" ] || fail "bin/$program is not executable"
    done
    for file in share/man/man1/dotweave.1.gz share/man/man1/dotweave-convert.1.gz share/man/man1/dotweave-make-samples.1.gz \
                share/applications/dotweave.desktop share/bash-completion/completions/dotweave-convert \
                share/doc/dotweave/README.md share/doc/dotweave/LICENSE share/doc/dotweave/docs/main-menu.png; do
        [ -s "$root/$file" ] || fail "$file is missing"
    done
    for size in "${icon_sizes[@]}"; do
        local icon="$root/share/icons/hicolor/${size}x${size}/apps/dotweave.png"
        [ -s "$icon" ] || fail "the ${size}x${size} icon is missing"
        [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
    done
    for base in "${sample_bases[@]}"; do
        for ext in B1 R1 G1 E1 RDS; do
            [ -s "$root/share/dotweave/samples/$base.$ext" ] || fail "the sample $base.$ext is missing"
        done
    done
}

# Both pages are there and groff reads them without a warning.
check_man_pages() {
    local folder=$1 page
    for page in dotweave dotweave-convert dotweave-make-samples; do
        zcat "$folder/$page.1.gz" | grep -q "^\.TH $(echo "$page" | tr a-z A-Z | sed 's/-/\\\\-/g') 1" ||
            fail "$page.1.gz is not the manual page of $page"
        if command -v groff >/dev/null; then
            local warnings
            warnings=$(zcat "$folder/$page.1.gz" | groff -man -ww -z -Tutf8 2>&1)
            [ -z "$warnings" ] || fail "groff warns about $page.1: $warnings"
        else
            echo "note: groff is missing, $page.1 not read through"
        fi
    done
}

# The entry starts the installed launcher (PREFIX as the installed files name it) in a
# window, with an installed icon.
check_desktop_entry() {
    local root=$1 prefix=$2 entry="$1/share/applications/dotweave.desktop"
    grep -qx "Exec=$prefix/libexec/dotweave/dotweave-desktop" "$entry" ||
        fail "the desktop entry starts $(grep '^Exec=' "$entry"), not the launcher under $prefix"
    [ -x "$root/libexec/dotweave/dotweave-desktop" ] || fail "the launcher is not installed"
    grep -qx 'Terminal=false' "$entry" || fail "the desktop entry asks for a terminal"
    grep -qx 'Icon=dotweave' "$entry" || fail "the desktop entry names another icon"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$entry" || fail "desktop-file-validate refuses the desktop entry"
    else
        echo "note: desktop-file-validate is missing, the desktop entry not validated"
    fi
}

# The launcher's first start makes ~/Dotweave with the samples and starts dotweave there (its
# file selector lists them); a later start finds the folder as the user left it.
check_desktop_launcher() {
    local launcher=$1 samples=$2 home="$work/home" folder="$work/home/Dotweave" file result
    mkdir -p "$home"
    printf 'Enter snap selector\n' >"$work/launcher.keys"
    start_launcher() {
        result=0
        (cd / && HOME=$home DOTWEAVE_DISPLAY=headless DOTWEAVE_KEYS="$work/launcher.keys" "$launcher" \
            2>"$work/launcher.err") || result=$?
        [ "$result" -eq 0 ] || fail "the launcher's dotweave ended with $result: $(cat "$work/launcher.err")"
    }
    start_launcher
    for file in "$samples"/*; do
        cmp -s "$file" "$folder/$(basename "$file")" || fail "the launcher did not copy $(basename "$file")"
    done
    [ -s "$folder/selector.txt" ] || fail "dotweave did not start in $folder"
    grep -q 'DISC\.B1' "$folder/selector.txt" || fail "the file selector does not list the samples: $(head -n 25 "$folder/selector.txt")"

    echo mine >"$folder/DISC.RDS"
    rm "$folder/PYRAMID.B1"
    start_launcher
    [ "$(cat "$folder/DISC.RDS")" = mine ] || fail "the launcher wrote over the user's DISC.RDS"
    [ ! -e "$folder/PYRAMID.B1" ] || fail "the launcher put back a sample the user removed"
}

# The installed dotweave loads, makes and saves the installed sample DISC without a window,
# and saves what the installed dotweave-convert makes of it; the sample maker draws the
# installed samples again byte for byte.
check_programs_run() {
    local bin=$1 samples=$2 version=$3 run="$work/run" batch="$work/batch" drawn="$work/drawn" ext result
    [ "$("$bin/dotweave-convert" --version)" = "dotweave-convert $version" ] ||
        fail "dotweave-convert --version says: $("$bin/dotweave-convert" --version 2>&1)"

    mkdir -p "$run"
    cp "$samples"/* "$run/"
    printf '%s\n' '"L" Enter Enter Up Enter   # the first sample, DISC, and yes to loading it' \
                  'Space "M" Enter Space       # make the stereogram and look at it' \
                  '"S" Enter "OUT" Enter Up Enter' > "$work/keys"
    result=0
    (cd "$run" && DOTWEAVE_DISPLAY=headless DOTWEAVE_KEYS="$work/keys" DOTWEAVE_DRIVES="A=$run" \
        "$bin/dotweave" 2>"$work/dotweave.err") || result=$?
    [ "$result" -eq 0 ] || fail "the headless dotweave ended with $result: $(cat "$work/dotweave.err")"

    "$bin/dotweave-convert" stereogram "$samples/DISC.B1" -o "$batch" >/dev/null 2>"$work/convert.err" ||
        fail "dotweave-convert stereogram failed: $(cat "$work/convert.err")"
    for ext in B1 R1 G1 E1; do
        [ -s "$run/OUT.$ext" ] || fail "dotweave saved no OUT.$ext"
        cmp -s "$run/OUT.$ext" "$batch/DISC.$ext" || fail "OUT.$ext saved by dotweave differs from dotweave-convert's DISC.$ext"
    done

    "$bin/dotweave-make-samples" "$drawn" >/dev/null 2>"$work/samples.err" ||
        fail "dotweave-make-samples failed: $(cat "$work/samples.err")"
    for file in "$samples"/*; do
        cmp -s "$file" "$drawn/$(basename "$file")" || fail "dotweave-make-samples draws $(basename "$file") otherwise"
    done
}
