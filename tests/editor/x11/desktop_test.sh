#!/usr/bin/env bash
# The editor on a real X display with no window manager (its own Xvfb), driven from
# outside with xdotool as a user would: the keyboard follows the windows, menus and
# lists that open and close, no click is lost, windows carry their captions as X
# titles, Alt+F4 closes the About window, and a signal ends the editor in order
# with exit code 0, unsaved changes or not.
#
# usage: desktop_test.sh QKFONT OUTPUT_DIR full|interrupt
#   full       windows, focus and typing, a painted cell, then SIGTERM
#   interrupt  SIGINT right after start-up
set -euo pipefail

editor=$(realpath "$1")
output=$2
mode=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=""
editor_pid=""

cleanup() {
    if [[ -n $editor_pid ]]; then kill -KILL "$editor_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
test_name=desktop_test

# shellcheck source=x_session.sh
source "$here/x_session.sh"

# --- Our own X display, no window manager ---------------------------------------------
start_xvfb 1024x768
start_editor

# --- Helpers in X terms ----------------------------------------------------------------
# A window list shows it as the editor's: the program's X class and icon.
expect_program_window() {
    local properties
    properties=$(xprop -id "$1" WM_CLASS _NET_WM_ICON)
    grep -q 'WM_CLASS(STRING) = "qkfont", "qkfont"' <<<"$properties" ||
        fail "$2 does not carry the program's X class: $(head -n1 <<<"$properties")"
    grep -q 'Icon (32 x 32)' <<<"$properties" || fail "$2 does not carry the program's icon"
}
describe_focus() {
    local focused
    focused=$(xdotool getwindowfocus 2>/dev/null) || { echo "no focus"; return; }
    echo "$focused $(xwininfo -id "$focused" 2>&1 | grep -E 'xwininfo:|geometry|Map State' | tr -s ' \n' ' ')"
}
expect_focus() {
    poll 5 focus_is "$1" || fail "the keyboard focus should be on $2 ($1), X has: $(describe_focus)"
}
expect_gone() { poll 5 unmapped "$1" || fail "$2 is still shown"; }
# Clicks at a point relative to the main window's outer top-left corner.
click_at() { xdotool mousemove $((main_x + $1)) $((main_y + $2)) click 1; }
# The main window's colour swatch, as RRGGBB.
swatch_colour() { python3 "$here/xvfb_screen.py" "$work/Xvfb_screen0" pixel $((main_x + 273)) $((main_y + 228)); }
swatch_is() { [[ $(swatch_colour) == "$1" ]]; }
expect_swatch() { poll 5 swatch_is "$1" || fail "the swatch should be $1 after $2, it is $(swatch_colour)"; }

# A pixel of the grid (black) that the open File menu covers with its face.
grid_colour() { python3 "$here/xvfb_screen.py" "$work/Xvfb_screen0" pixel $((main_x + 20)) $((main_y + 100)); }
file_menu_open() { [[ $(grid_colour) != 000000 ]]; }
file_menu_closed() { [[ $(grid_colour) == 000000 ]]; }

# Places in the main window of a 20 x 25 font: the classic frame (3-pixel border,
# 19-pixel caption, 20-pixel menu bar), then the editor's own layout.
readonly file_menu_x=18 edit_menu_x=50 help_menu_x=85 menu_bar_y=31
readonly first_item_y=53 third_item_y=79  # below Options and a separator
readonly red_field_x=275 red_field_y=80 set_color_x=273 set_color_y=205
readonly swatch_x=273 swatch_y=228
readonly list_x=275 list_y=250 empty_x=300 empty_y=330  # the drop-down list, bare panel

main=$(wait_window "qkFont Editor - Untitled.qkf")
eval "$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^\([XY]\)=/main_\L\1=/p')"
expect_focus "$main" "the main window at start-up"
expect_program_window "$main" "the main window"

if [[ $mode == interrupt ]]; then
    signal=INT
else
    signal=TERM
    [[ $(swatch_colour) == FF0000 ]] || fail "the swatch should start red, it is $(swatch_colour)"

    # The first click after the window gets the keyboard is a click like any other.
    root=$(xwininfo -root | awk '/Window id/ {print $4}')
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        xdotool windowfocus "$root"
        xdotool windowfocus "$main" mousemove $((main_x + file_menu_x)) $((main_y + menu_bar_y)) click 1
        poll 2 file_menu_open || fail "the click right after focusing was lost (attempt $attempt)"
        click_at $empty_x $empty_y
        poll 2 file_menu_closed || fail "the File menu did not close (attempt $attempt)"
    done
    expect_focus "$main" "the main window after menus"

    # A menu or drop-down list that closes leaves the keyboard where it was.
    click_at $list_x $list_y
    click_at $list_x $list_y
    expect_focus "$main" "the main window after the drop-down list"

    # The About window: its caption is its X title, and Alt+F4 hides it again.
    click_at $help_menu_x $menu_bar_y
    click_at $((help_menu_x + 10)) $first_item_y
    about=$(wait_window "About this software")
    expect_focus "$about" "the About window"
    xdotool key alt+F4
    expect_gone "$about" "the About window after Alt+F4"
    expect_focus "$main" "the main window after the About window closed"

    # A message box: the field that had the keyboard has it again once it closes.
    click_at $red_field_x $red_field_y
    xdotool key End BackSpace BackSpace BackSpace type 12
    click_at $edit_menu_x $menu_bar_y
    click_at $((edit_menu_x + 10)) $third_item_y
    box=$(wait_window "Set Color")
    expect_program_window "$box" "the message box"
    expect_focus "$box" "the message box"
    xdotool key Return
    expect_gone "$box" "the message box"
    expect_focus "$main" "the main window after the message box"
    xdotool type 8
    click_at $set_color_x $set_color_y
    expect_swatch 800000 "typing 8 after the message box (red 128)"

    # The colour dialog: after it, a click into a field brings the keyboard there.
    click_at $swatch_x $swatch_y
    dialog=$(wait_window "Color")
    expect_program_window "$dialog" "the colour dialog"
    expect_focus "$dialog" "the colour dialog"
    xdotool key Escape
    expect_gone "$dialog" "the colour dialog"
    expect_focus "$main" "the main window after the colour dialog"
    click_at $red_field_x $red_field_y
    xdotool key End BackSpace BackSpace BackSpace type 64
    click_at $set_color_x $set_color_y
    expect_swatch 400000 "typing 64 after the colour dialog"

    # Keys that come together with a focus change between our windows are typed: the
    # editor is stopped while the main window is raised over the About window and
    # takes the keyboard and the keys go there, so it reads them all in one go.
    click_at $help_menu_x $menu_bar_y
    click_at $((help_menu_x + 10)) $first_item_y
    about=$(wait_window "About this software")
    expect_focus "$about" "the About window again"
    kill -STOP "$editor_pid"
    xdotool windowraise "$main" windowfocus --sync "$main"
    click_at $red_field_x $red_field_y
    xdotool key Home Delete type 3
    kill -CONT "$editor_pid"
    click_at $set_color_x $set_color_y
    expect_swatch 220000 "typing 3 in place of the 6 as the keyboard came back (34)"

    # Insert Bitmap picked from the Edit menu by keys, with the About window still open
    # under the main window, which X (not the editor) gave the keyboard above: the menu
    # hands the keyboard back to the main window, not to the About window the editor
    # gave it last, and once the dialog closes the main window, its owner, has it,
    # though the pointer is on the About window then.
    # The Open Bitmap dialog keeps the keyboard in its name field (the answer to the
    # owner's own focus request, which comes after the dialog's, takes nothing), so a
    # typed name and Return open it.
    python3 - "$work/glyph.bmp" <<'PY'
import struct, sys
width, height = 20, 25
rows = b"".join(bytes([0, 0, 0x22]) * width for _ in range(height))
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
open(sys.argv[1], "wb").write(header + info + rows)
PY
    click_at $edit_menu_x $menu_bar_y
    expect_focus "$main" "the main window with its Edit menu open"
    xdotool key Down Down Down Return
    picker=$(wait_window "Open Bitmap")
    expect_focus "$picker" "the Open Bitmap dialog"
    xdotool type "$work/glyph.bmp"
    # The pointer on the About window where the main window does not cover it: X's
    # own choice when the dialog goes would be the window under the pointer.
    xdotool mousemove $((main_x + 380)) $((main_y + 300))
    xdotool key Return
    expect_gone "$picker" "the Open Bitmap dialog after a name was typed into it"
    expect_focus "$main" "the main window after the Open Bitmap dialog"

    # Unsaved paint: the signal below still ends the editor at once, without asking.
    click_at 28 117  # the middle of cell (1, 5)
    xdotool mousemove $((main_x + empty_x)) $((main_y + empty_y))  # the pointer off the cell
    cell_colour() { python3 "$here/xvfb_screen.py" "$work/Xvfb_screen0" pixel $((main_x + 28)) $((main_y + 117)); }
    cell_painted() { [[ $(cell_colour) == 220000 ]]; }
    poll 5 cell_painted || fail "the grid cell should be painted 220000, it is $(cell_colour)"
fi

# --- The signal ends the program in order ----------------------------------------------
started=$(date +%s%N)
kill -"$signal" "$editor_pid"
poll 1 editor_ended || fail "the editor still runs one second after SIG$signal"
code=0
wait "$editor_pid" || code=$?
editor_pid=""
elapsed=$((($(date +%s%N) - started) / 1000000))
((code == 0)) || fail "the editor ended with code $code after SIG$signal"
echo "SIG$signal ended the editor with code 0 after $elapsed ms"
