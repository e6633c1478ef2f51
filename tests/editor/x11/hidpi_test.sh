#!/usr/bin/env bash
# The editor on a dense X screen (3840 x 2160, Xft.dpi 192 in the server's resource
# database, as desktops set it), driven from outside with xdotool: every window is
# shown at twice its size (the main window 700 x 700), a pencil click paints the
# cell under the pointer and no other, the drop-down list opens under its box, and
# under a window manager a caption drag moves the window, after which its menus
# still open under the menu bar.
#
# usage: hidpi_test.sh QKFONT OUTPUT_DIR bare|openbox
#   bare     no window manager
#   openbox  under openbox, with a caption drag
set -euo pipefail

editor=$(realpath "$1")
output=$2
mode=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
editor_pid=""

cleanup() {
    if [[ -n $editor_pid ]]; then kill -KILL "$editor_pid" 2>/dev/null || true; fi
    if [[ -n $wm_pid ]]; then kill "$wm_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=x_session.sh
source "$here/x_session.sh"

screen() { python3 "$here/xvfb_screen.py" "$work/Xvfb_screen0" "$@"; }

fail() {
    echo "FAIL: $*" >&2
    if [[ -f $work/Xvfb_screen0 ]]; then
        screen png "$output/hidpi_test_${mode}_failure.png" 0 0 1600 1200 &&
            echo "screen: $output/hidpi_test_${mode}_failure.png" >&2
    fi
    echo "--- editor stderr:" >&2; cat "$work/editor.err" >&2 || true
    echo "--- Xvfb on ${DISPLAY:-no display}:" >&2; cat "$work/xvfb.log" >&2 || true
    exit 1
}

# --- A dense screen of our own -------------------------------------------------------
start_xvfb 3840x2160
# What xrdb -merge leaves on the root window.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192\n')"

if [[ $mode == openbox ]]; then
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    poll 10 wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"
fi

(cd "$work" && exec env -u QKWIN_SCALE -u GDK_SCALE HOME="$work" QKWIN_DISPLAY=sdl2 \
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$editor" >"$work/editor.out" 2>"$work/editor.err") &
editor_pid=$!

found_window=""
window_titled() { found_window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [[ -n $found_window ]]; }
main=""
poll 30 window_titled "qkFont Editor - Untitled.qkf" || fail "no main window"
main=$found_window
read_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/main_\L\1=/p')"
}
read_geometry
((main_width == 700 && main_height == 700)) ||
    fail "the main window should be 700 x 700, it is $main_width x $main_height"

# Places in the main window of a 20 x 25 font at 1x, from its outer top-left corner
# (as in desktop_test.sh); on the screen each is twice as far.
click_at() { xdotool mousemove $((main_x + 2 * $1 + 1)) $((main_y + 2 * $2 + 1)) click 1; }
pointer_away() { xdotool mousemove $((main_x + 600)) $((main_y + 660)); }
# expect_colours WHAT COLOUR X Y WITHIN [COLOUR X Y WITHIN ...]: each program pixel
# (X, Y) shows COLOUR on display pixel WITHIN (0 or 1) across and down, checked
# together in one look at the screen until all agree.
seen=""
wanted=""
colours_are() {
    seen=$(screen pixel "${points[@]}") && [[ $seen == "$wanted" ]]
}
expect_colours() {
    local what=$1
    shift
    points=()
    wanted=""
    while (($# >= 4)); do
        wanted+="${wanted:+ }$1"
        points+=($((main_x + 2 * $2 + $4)) $((main_y + 2 * $3 + $4)))
        shift 4
    done
    poll 5 colours_are || fail "$what: expected $wanted, the screen has $seen"
}

expect_colours "the swatch" FF0000 273 228 0
# The pencil on cell (1, 5), centre at (28, 117): both display pixels of the
# program's pixels in the cell turn red, its neighbours stay black.
click_at 28 117
pointer_away
expect_colours "cell (1, 5) and its neighbours (0, 5), (2, 5), (1, 4) and (1, 6)" \
    FF0000 28 117 0 FF0000 25 114 0 FF0000 25 114 1 FF0000 30 119 0 FF0000 30 119 1 \
    000000 18 117 0 000000 38 117 0 000000 28 107 0 000000 28 127 0
screen png "$output/hidpi_test_${mode}_main.png" "$main_x" "$main_y" 700 700

# The drop-down list opens below its box, shown doubled: its "b" row, white.
click_at 275 250
expect_colours "the character list's second row" FFFFFF 275 290 0
click_at 275 250
expect_colours "the panel once the list closed" C0C0C0 275 290 0

if [[ $mode == openbox ]]; then
    # A caption drag, as far as the display's pixels go; the program learns its new place
    # in its own pixels, so the File menu still opens under the menu bar.
    before_x=$main_x before_y=$main_y
    xdotool mousemove $((main_x + 200)) $((main_y + 20)) mousedown 1
    xdotool mousemove $((main_x + 300)) $((main_y + 80))
    xdotool mousemove $((main_x + 500)) $((main_y + 180)) mouseup 1
    moved() { read_geometry; ((main_x == before_x + 300 && main_y == before_y + 160)); }
    poll 5 moved || fail "the drag should move the window by 300, 160; it is at $main_x, $main_y from $before_x, $before_y"
    expect_colours "the painted cell after the move" FF0000 28 117 0
    click_at 18 31
    expect_colours "the open File menu over the grid" C0C0C0 20 100 0
    screen png "$output/hidpi_test_${mode}_moved_menu.png" "$main_x" "$main_y" 700 700
    xdotool key Escape
    expect_colours "the grid once the menu closed" 000000 20 100 0
fi

kill -TERM "$editor_pid"
code=0
wait "$editor_pid" || code=$?
editor_pid=""
((code == 0)) || fail "the editor ended with code $code"
echo "hidpi $mode: 700 x 700 main window, the cell under the pointer painted"
