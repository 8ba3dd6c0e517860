#!/usr/bin/env bash
# The real program in its SDL window under a virtual X server: keys typed with xdotool, the
# window read back with ImageMagick. Exit 77 (skipped) where those tools are missing.
#
#   window_test.sh keys|full_screen|full_screen_managed|scale|close|bell|no_display DOTWEAVE [CLOSE_WINDOW_HELPER]
set -u

check=$1
dotweave=$2
close_window=${3:-}

# Sanitizer builds: what libraries under SDL leave behind is not ours to report.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan_suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

skipped() { echo "skipped: $*"; exit 77; }
failed() {
    echo "FAILED: $*"
    [ -s "$work/stderr" ] && { echo "standard error of the program:"; cat "$work/stderr"; }
    exit 1
}

work=$(mktemp -d)
xvfb_pid=""
manager_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

need_tools() {
    for tool in Xvfb xdotool import convert compare; do
        command -v "$tool" >/dev/null || skipped "$tool is not installed"
    done
}

# Xvfb picks a free display number itself and writes it when it is ready, so tests running
# side by side never fight over one.
start_x_server() {
    Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || skipped "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    [ -s "$work/display" ] || skipped "Xvfb gave no display number"
    export DISPLAY=":$(head -n 1 "$work/display")"
}

# The program runs in $work; its window id lands in $window. DOTWEAVE_SCALE is 2 unless
# $scale says otherwise.
start_program() {
    (cd "$work" && exec env -u DOTWEAVE_DISPLAY -u SDL_VIDEODRIVER DOTWEAVE_SCALE="${scale:-2}" "$dotweave" "$@" \
        2>"$work/stderr") &
    program_pid=$!
    window=$(timeout 20 xdotool search --sync --name '^Dotweave$' | head -n 1)
    [ -n "$window" ] || failed "no window named Dotweave appeared"
    xdotool windowfocus --sync "$window" 2>/dev/null
}

# The program's exit code, or a failure when it has not ended within 10 s.
wait_for_exit() {
    for _ in $(seq 100); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program_pid" 2>/dev/null && failed "the program did not end"
    wait "$program_pid"
    exit_code=$?
    program_pid=""
}

# The colour of one text cell of the screen (row, column from 0) in the last screenshot, taken
# inside the cell at the left of its top row of dots, where no glyph draws; the window shows
# each dot as a 2x2 square.
cell_colour() {
    local x=$(($2 * 16 + 1)) y=$(($1 * 32 + 1))
    convert "$work/shot.png" -crop "1x1+$x+$y" txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

shoot() { import -window "$window" "$work/shot.png" 2>/dev/null; }

# Screenshots until cell (row, column) shows `colour`: the program draws when it gets round to it.
wait_for_cell() {
    for _ in $(seq 100); do
        shoot && [ "$(cell_colour "$1" "$2")" = "$3" ] && return 0
        sleep 0.1
    done
    return 1
}

expect_cell() {
    local got
    got=$(cell_colour "$1" "$2")
    [ "$got" = "$3" ] || failed "$4: cell $1,$2 is $got, not $3"
}

press() {
    xdotool key "$@"
    sleep 0.3
}

green=#00FF00
yellow=#FFFF00
white=#FFFFFF
dimmed_white=#444444

# The main menu: green frame in rows 0 and 6 and columns 0 and 32, items in rows 1..5 with
# the yellow bar on item `cursor`, the picture behind it in `background`.
expect_main_menu() {
    local cursor=$1 background=$2 what=$3
    expect_cell 0 31 "$green" "$what: top of the frame"
    expect_cell 6 10 "$green" "$what: bottom of the frame"
    expect_cell 3 0 "$green" "$what: left of the frame"
    expect_cell 3 32 "$green" "$what: right of the frame"
    for item in 0 1 2 3 4; do
        if [ "$item" = "$cursor" ]; then
            expect_cell $((item + 1)) 30 "$yellow" "$what: cursor bar on item $item"
        else
            expect_cell $((item + 1)) 30 "$background" "$what: item $item not under the cursor"
        fi
    done
    expect_cell 12 60 "$background" "$what: the picture beside the menu"
}

# The window shows, dot for dot, what the headless display's snapshot shows after `keys`
# (a key script): the same composed screen, each dot a 2x2 square, from the window's top left
# corner or from `at` (x+y) on.
expect_same_as_headless() {
    local keys=$1 what=$2 at=${3:-+0+0} differing
    printf '%s snap same\n' "$keys" >"$work/keys"
    (cd "$work" && DOTWEAVE_DISPLAY=headless DOTWEAVE_KEYS="$work/keys" DOTWEAVE_SNAP_DIR="$work" \
        DOTWEAVE_SCREEN="$work/white" "$dotweave" -n >/dev/null 2>&1)
    [ -f "$work/same.png" ] || failed "$what: the headless run wrote no snapshot"
    convert "$work/shot.png" -crop "1280x800$at" +repage -sample 50% "$work/halved.png"
    differing=$(compare -metric AE "$work/halved.png" "$work/same.png" null: 2>&1)
    [ "$differing" = 0 ] || failed "$what: $differing dots differ from the headless snapshot"
    rm -f "$work/same.png" "$work/same.txt"
}

# The same, waiting for the window to get there: after a change of size it draws anew when
# it gets round to it.
wait_for_same_as_headless() {
    local keys=$1 what=$2 at=${3:-+0+0} differing
    printf '%s snap same\n' "$keys" >"$work/keys"
    (cd "$work" && DOTWEAVE_DISPLAY=headless DOTWEAVE_KEYS="$work/keys" DOTWEAVE_SNAP_DIR="$work" \
        DOTWEAVE_SCREEN="$work/white" "$dotweave" -n >/dev/null 2>&1)
    [ -f "$work/same.png" ] || failed "$what: the headless run wrote no snapshot"
    for _ in $(seq 100); do
        shoot
        convert "$work/shot.png" -crop "1280x800$at" +repage -sample 50% "$work/halved.png"
        differing=$(compare -metric AE "$work/halved.png" "$work/same.png" null: 2>&1)
        [ "$differing" = 0 ] && break
        sleep 0.1
    done
    [ "$differing" = 0 ] || failed "$what: $differing dots differ from the headless snapshot"
    rm -f "$work/same.png" "$work/same.txt"
}

# A white picture (colour 7: the blue, red and green planes set) for "-n" to take as its source.
write_white_picture() {
    head -c 32000 /dev/zero | tr '\0' '\377' >"$work/white.B1"
    cp "$work/white.B1" "$work/white.R1"
    cp "$work/white.B1" "$work/white.G1"
    head -c 32000 /dev/zero >"$work/white.E1"
}

check_keys() {
    need_tools
    start_x_server
    write_white_picture
    # "-n" never sets the video mode: the window opens when the program first looks for a key.
    DOTWEAVE_SCREEN="$work/white" start_program -n
    wait_for_cell 1 30 "$yellow" || failed "the main menu did not appear"
    shoot
    expect_main_menu 0 "$dimmed_white" "at start"
    expect_same_as_headless "" "at start"

    # Each press acts once: twice Down and once Up is item 1, not item 3 or back at 0.
    press Down
    press Down
    press Up
    shoot
    expect_main_menu 1 "$dimmed_white" "after Down Down Up"
    press KP_Down
    shoot
    expect_main_menu 2 "$dimmed_white" "after the keypad's down"

    # A letter jumps to its item; Space, typed text, switches to the normal palette once.
    press q
    press space
    shoot
    expect_main_menu 4 "$white" "after q and Space"
    expect_same_as_headless 'Down Down Up Down "q" Space' "after q and Space"
    # Alt+Enter switches to the full screen and back, and is not a Return: no choice is made.
    local windowed
    windowed=$(window_geometry)
    press alt+Return
    press alt+Return
    wait_for_geometry "$windowed" || failed "after Alt+Enter twice the window is $(window_geometry), not $windowed"
    wait_for_cell 5 30 "$yellow" || failed "after Alt+Enter twice the window does not show the menu"
    press space
    shoot
    expect_main_menu 4 "$dimmed_white" "after Alt+Enter twice and Space"

    # Esc asks to quit, on "N"; Up goes to "Y", Return confirms.
    press Escape
    press Up
    press Return
    wait_for_exit
    [ "$exit_code" = 0 ] || failed "the confirmed quit ended with $exit_code"
    [ -s "$work/stderr" ] && failed "the program wrote on standard error"
    echo "ok: keys, screen and quit"
}

# The window's size and place on the X screen: "X Y WIDTH HEIGHT".
window_geometry() {
    xdotool getwindowgeometry --shell "$window" | awk -F= '
        $1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
        END { print x, y, w, h }'
}

# Waits until the window has the geometry "X Y WIDTH HEIGHT".
wait_for_geometry() {
    for _ in $(seq 50); do
        [ "$(window_geometry)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# An EWMH window manager (openbox), which carries out the full-screen request itself; it is
# ready once it names its check window on the root window.
start_window_manager() {
    command -v openbox >/dev/null || skipped "openbox is not installed"
    command -v xprop >/dev/null || skipped "xprop is not installed"
    openbox >"$work/openbox.log" 2>&1 &
    manager_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    failed "openbox did not start: $(cat "$work/openbox.log")"
}

# Without a window manager (a bare X server) the program itself covers the display; with one
# the manager does. Either way the screen shows whole, centred, at the largest whole factor
# (2 on 1400x1000: 1280x800 at 60,100), and the way back restores the window.
check_full_screen() {
    local manager=$1
    need_tools
    start_x_server
    [ "$manager" = with_manager ] && start_window_manager
    write_white_picture
    DOTWEAVE_SCREEN="$work/white" start_program -n
    wait_for_cell 1 30 "$yellow" || failed "the main menu did not appear"
    local windowed
    windowed=$(window_geometry)
    press alt+Return
    wait_for_geometry "0 0 1400 1000" || failed "the full screen is $(window_geometry), not 0 0 1400 1000"
    wait_for_same_as_headless "" "in the full screen" +60+100
    local corner
    for corner in +0+0 +1399+999 +59+99 +1340+900; do
        [ "$(convert "$work/shot.png" -crop "1x1$corner" txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1)" = "#000000" ] ||
            failed "the full screen is not black at $corner around the picture"
    done
    press alt+Return
    wait_for_geometry "$windowed" || failed "back from the full screen the window is $(window_geometry), not $windowed"
    wait_for_same_as_headless "" "back in the window"
    press Escape
    press Up
    press Return
    wait_for_exit
    [ "$exit_code" = 0 ] || failed "the confirmed quit ended with $exit_code"
    echo "ok: full screen and back, $manager"
}

# A factor too large for the desktop: said on standard error, and the largest that fits is used.
check_scale() {
    need_tools
    start_x_server
    scale=3 start_program
    local size
    size=$(window_geometry | cut -d' ' -f3-)
    [ "$size" = "1280 800" ] || failed "the window is $size, not 1280 800 (factor 2)"
    wait_for_cell 1 30 "$yellow" || failed "the main menu did not appear"
    grep -q 'DOTWEAVE_SCALE=3 does not fit the desktop (1400x1000); using 2' "$work/stderr" ||
        failed "standard error does not say that factor 3 does not fit"
    [ "$(wc -l <"$work/stderr")" = 1 ] || failed "standard error is not one line"
    press Escape
    press Up
    press Return
    wait_for_exit
    [ "$exit_code" = 0 ] || failed "the confirmed quit ended with $exit_code"
    echo "ok: $(cat "$work/stderr")"
}

check_close() {
    need_tools
    [ -x "$close_window" ] || skipped "the close_window helper was not built (no Xlib)"
    start_x_server
    start_program
    wait_for_cell 1 30 "$yellow" || failed "the main menu did not appear"
    # An error message rings the bell, which must be silent, not fatal, without a sound card.
    press m
    press Return
    "$close_window" "$window" || failed "the close message could not be sent"
    wait_for_exit
    [ "$exit_code" = 0 ] || failed "closing the window ended the program with $exit_code"
    [ -s "$work/stderr" ] && failed "the program wrote on standard error"
    echo "ok: the close button ends the program with 0"
}

# SDL's "disk" audio driver writes what would be played to a file: the bell must be about
# 0.1 s of a 2 kHz wave (16-bit mono at 44100 Hz: about 4400 loud samples, 400 sign changes).
check_bell() {
    need_tools
    [ -x "$close_window" ] || skipped "the close_window helper was not built (no Xlib)"
    command -v od >/dev/null || skipped "od is not installed"
    start_x_server
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" start_program
    wait_for_cell 1 30 "$yellow" || failed "the main menu did not appear"
    press m
    press Return
    sleep 0.5
    "$close_window" "$window" || failed "the close message could not be sent"
    wait_for_exit
    [ "$exit_code" = 0 ] || failed "closing the window ended the program with $exit_code"
    [ -s "$work/audio.raw" ] || failed "the bell played nothing"
    read -r loud changes < <(od -An -v -td2 -w2 "$work/audio.raw" | awk '
        $1 > 3000 || $1 < -3000 { loud++; sign = $1 > 0; if (loud > 1 && sign != last) changes++; last = sign }
        END { print loud + 0, changes + 0 }')
    [ "$loud" -ge 3800 ] && [ "$loud" -le 4500 ] || failed "the bell has $loud loud samples, not about 4400"
    [ "$changes" -ge 360 ] && [ "$changes" -le 440 ] || failed "the bell changes sign $changes times, not about 400"
    echo "ok: one bell of $loud samples, $changes sign changes"
}

check_no_display() {
    # The usage text needs no window, so it works without a display.
    env -u DISPLAY -u WAYLAND_DISPLAY -u DOTWEAVE_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$dotweave" -x >/dev/null 2>"$work/stderr"
    exit_code=$?
    [ "$exit_code" = 12 ] || failed "the usage text ended with $exit_code, not 12"

    env -u DISPLAY -u WAYLAND_DISPLAY -u DOTWEAVE_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$dotweave" >"$work/stdout" 2>"$work/stderr"
    exit_code=$?
    [ "$exit_code" = 5 ] || failed "without a display the program ended with $exit_code, not 5"
    [ "$(wc -l <"$work/stderr")" = 1 ] || failed "standard error is not one line"
    # Headless without a key script ends at once and silently, so the line names both.
    grep -q 'DOTWEAVE_DISPLAY=headless' "$work/stderr" || failed "the message does not name DOTWEAVE_DISPLAY=headless"
    grep -q 'DOTWEAVE_KEYS' "$work/stderr" || failed "the message does not name DOTWEAVE_KEYS"
    echo "ok: without a display: $(cat "$work/stderr")"
}

case "$check" in
    keys) check_keys ;;
    full_screen) check_full_screen without_manager ;;
    full_screen_managed) check_full_screen with_manager ;;
    scale) check_scale ;;
    close) check_close ;;
    bell) check_bell ;;
    no_display) check_no_display ;;
    *) echo "unknown check $check"; exit 2 ;;
esac
