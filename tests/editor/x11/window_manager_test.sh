#!/usr/bin/env bash
# The editor under a real window manager (openbox, started here on our own Xvfb),
# driven with xdotool and wmctrl as a user's desktop would be, with the main window
# near the screen's right and bottom edges: the File menu opens under "File" and the
# "Save changes" box over its owner; the box is marked as the owner's modal dialog,
# the About window as an ordinary one; a click on the owner brings the box back on
# top and the painted pixel is never lost; after an Alt+drag move the next click
# paints; a click on another program closes an open menu; a quick click on the
# caption leaves the window where it was.
#
# usage: window_manager_test.sh QKFONT OUTPUT_DIR WIDTHxHEIGHT full|placement
set -euo pipefail

editor=$(realpath "$1")
output=$2
screen=$3
mode=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
test_name="window_manager_${mode}"
xvfb_pid=""
editor_pid=""
wm_pid=""
other_pid=""

cleanup() {
    for pid in "$editor_pid" "$other_pid" "$wm_pid"; do
        if [[ -n $pid ]]; then kill -KILL "$pid" 2>/dev/null || true; fi
    done
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=x_session.sh
source "$here/x_session.sh"

start_xvfb "$screen"
screen_width=${screen%x*}
screen_height=${screen#*x}
HOME=$work openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
window_manager_runs() { wmctrl -m >/dev/null 2>&1; }
poll 10 window_manager_runs || fail "openbox did not start: $(cat "$work/openbox.log")"

start_editor
main=$(wait_window "qkFont Editor - Untitled.qkf")

# --- Helpers ---------------------------------------------------------------------------
geometry_of() { xdotool getwindowgeometry --shell "$1" | sed -n "s/^\\([XYWIDTHEIGHT]*\\)=/$2_\\L\\1=/p"; }
read_main_geometry() { eval "$(geometry_of "$main" main)"; }
main_at() { read_main_geometry; [[ $main_x == "$1" && $main_y == "$2" ]]; }
hex_id() { printf '0x%x' "$1"; }
# The window that the window manager stacks over all others.
top_of_stack() { xprop -root _NET_CLIENT_LIST_STACKING | awk -F', ' '{print $NF}'; }
is_top() { [[ $(top_of_stack) == $(hex_id "$1") ]]; }
# Xvfb draws the pointer into the screen it keeps: after a click the pointer goes
# aside, off the pixels the test reads.
click_at() { xdotool mousemove $((main_x + $1)) $((main_y + $2)) click 1 mousemove 2 2; }
# Places in the main window of a 20 x 25 font: the classic frame (3-pixel border,
# 19-pixel caption, 20-pixel menu bar), then the editor's own layout.
readonly file_menu_x=18 edit_menu_x=50 help_menu_x=85 menu_bar_y=31 caption_x=150 caption_y=10
readonly cell_x=98 cell_y=197   # the middle of a grid cell
readonly probe_x=20 probe_y=100 # a grid pixel the open File menu covers
grid_probe() { screen_pixel $((main_x + probe_x)) $((main_y + probe_y)); }
file_menu_open() { [[ $(grid_probe) != 000000 ]]; }
file_menu_closed() { [[ $(grid_probe) == 000000 ]]; }
cell_colour() { screen_pixel $((main_x + cell_x)) $((main_y + cell_y)); }
cell_painted() { [[ $(cell_colour) == FF0000 ]]; }

# The main window near the right and bottom edges of the screen.
target_x=$((screen_width - 360))
target_y=$((screen_height - 370))
wmctrl -i -r "$main" -e "0,$target_x,$target_y,-1,-1"
poll 10 main_at "$target_x" "$target_y" || fail "the window manager did not move the main window there"
poll 5 focus_is "$main" || xdotool windowactivate "$main"

# The File menu opens under "File", over the grid.
click_at $file_menu_x $menu_bar_y
poll 5 file_menu_open || fail "the File menu did not open under its title"
click_at $file_menu_x $menu_bar_y
poll 5 file_menu_closed || fail "the File menu did not close"

# A painted cell, then the window manager closes the main window: the box asks.
click_at $cell_x $cell_y
poll 5 cell_painted || fail "the grid click did not paint, the cell is $(cell_colour)"
wmctrl -i -c "$main"
box=$(wait_window "qkFont Editor")
eval "$(geometry_of "$box" box)"
read_main_geometry
box_centre_x=$((box_x + box_width / 2))
box_centre_y=$((box_y + box_height / 2))
((box_centre_x > main_x && box_centre_x < main_x + main_width &&
  box_centre_y > main_y && box_centre_y < main_y + main_height)) ||
    fail "the box at ($box_x, $box_y) is not over its owner at ($main_x, $main_y)"
((box_x >= 0 && box_y >= 0 && box_x + box_width <= screen_width && box_y + box_height <= screen_height)) ||
    fail "the box at ($box_x, $box_y) runs off the screen"
poll 5 is_top "$box" || fail "the box is not on top: $(xprop -root _NET_CLIENT_LIST_STACKING)"
# One window looks active: the box's caption is blue, its owner's grey.
caption_inactive() { [[ $(screen_pixel $((main_x + 240)) $((main_y + 8))) == 808080 ]]; }
poll 5 caption_inactive || fail "the owner's caption still looks active under its box"
save_screen "$output/${test_name}_message_box.png" $((main_x - 40)) $((main_y - 40)) \
    $((main_width + 80)) $((main_height + 80))

if [[ $mode == full ]]; then
    # What the window manager is told: the box is the main window's modal dialog.
    properties=$(xprop -id "$box" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE)
    grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(hex_id "$main")" <<<"$properties" ||
        fail "the box is not transient for the main window: $properties"
    grep -q "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" <<<"$properties" ||
        fail "the box is not a dialog: $properties"
    grep -q "_NET_WM_STATE_MODAL" <<<"$properties" || fail "the box is not modal: $properties"
    grep -q "_NET_WM_STATE_SKIP_TASKBAR" <<<"$properties" || fail "the box is in the task bar: $properties"

    # The user clicks the main window's grid beside the box: nothing reaches the
    # grid, the box is on top again with the keyboard (where its "No" lies, the next
    # click meets the box itself), and the program lives until the box is answered.
    click_at 30 $cell_y
    poll 5 is_top "$box" || fail "the box did not come back on top after a click on its owner"
    poll 5 focus_is "$box" || fail "the box does not have the keyboard after a click on its owner"
    kill -0 "$editor_pid" || fail "the editor ended"
    xdotool key Escape
    poll 5 unmapped "$box" || fail "Escape did not cancel the box"
    kill -0 "$editor_pid" || fail "the editor ended although the box was cancelled"
    cell_painted || fail "the painted cell was lost"

    # The About window is an ordinary window of its own.
    click_at $help_menu_x $menu_bar_y
    xdotool key Down Return
    about=$(wait_window "About this software")
    properties=$(xprop -id "$about" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE)
    grep -q "WM_TRANSIENT_FOR:  not found" <<<"$properties" ||
        fail "the About window claims an owner: $properties"
    grep -q "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL" <<<"$properties" ||
        fail "the About window is not an ordinary window: $properties"

    # The window manager gives the main window the keyboard with the About window
    # still open: Insert Bitmap picked from its Edit menu by keys opens the Open
    # Bitmap dialog with the keyboard, and when the dialog is cancelled its owner has
    # the keyboard again, though the pointer is on the About window then.
    xdotool windowactivate "$main"
    poll 5 focus_is "$main" || fail "the window manager did not give the main window the keyboard"
    click_at $edit_menu_x $menu_bar_y
    poll 5 focus_is "$main" || fail "the keyboard left the main window as its Edit menu opened"
    xdotool key Down Down Down Return
    picker=$(wait_window "Open Bitmap")
    poll 5 focus_is "$picker" || fail "the Open Bitmap dialog does not have the keyboard"
    eval "$(geometry_of "$about" about)"
    xdotool mousemove $((about_x + about_width / 2)) $((about_y + about_height / 2))
    xdotool key Escape
    poll 5 unmapped "$picker" || fail "Escape did not cancel the Open Bitmap dialog"
    poll 5 focus_is "$main" || fail "the main window does not have the keyboard after the Open Bitmap dialog"

    wmctrl -i -c "$about"
    poll 5 unmapped "$about" || fail "the window manager did not close the About window"

    # An Alt+drag move by the window manager, then a grid click paints.
    xdotool windowactivate "$main"
    poll 5 focus_is "$main" || fail "the main window did not get the keyboard back"
    read_main_geometry
    start_x=$main_x
    start_y=$main_y
    moved() { read_main_geometry; [[ $main_x != "$start_x" || $main_y != "$start_y" ]]; }
    # The pointer goes in steps, as a hand moves it: a busy window manager may take
    # the first motion for the click's own.
    alt_drag() {
        xdotool mousemove $((start_x + 150)) $((start_y + 150)) keydown alt mousedown 1
        for step in 1 2 3 4 5; do
            xdotool mousemove $((start_x + 150 - 20 * step)) $((start_y + 150 - 16 * step))
        done
        xdotool mouseup 1 keyup alt
        poll 2 moved
    }
    alt_drag || alt_drag || fail "Alt+drag did not move the main window"
    click_at $cell_x $((cell_y + 20))
    painted_below() { [[ $(screen_pixel $((main_x + cell_x)) $((main_y + cell_y + 20))) == FF0000 ]]; }
    poll 5 painted_below || fail "the first grid click after an Alt+drag did not paint"

    # A menu open, the user clicks another program: the menu closes.
    xev -geometry 200x150+40+40 >/dev/null 2>&1 &
    other_pid=$!
    wait_window "Event Tester" >/dev/null
    xdotool windowactivate "$main"
    poll 5 focus_is "$main" || fail "the main window did not get the keyboard back"
    click_at $file_menu_x $menu_bar_y
    poll 5 file_menu_open || fail "the File menu did not open"
    xdotool mousemove 100 100 click 1
    focus_elsewhere() { ! focus_is "$main"; }
    poll 5 focus_elsewhere || fail "the click on the other program left the keyboard with the editor"
    poll 5 file_menu_closed || fail "the File menu stayed open over another program's keyboard"

    # A quick click on the caption is a click: the window stays where it was.
    xdotool windowactivate "$main"
    poll 5 focus_is "$main" || fail "the main window did not get the keyboard back"
    read_main_geometry
    start_x=$main_x
    start_y=$main_y
    xdotool mousemove $((main_x + caption_x)) $((main_y + caption_y)) mousedown 1 mouseup 1 \
        mousemove $((main_x + caption_x + 200)) $((main_y + caption_y + 150))
    # A menu opened and closed after it shows every event before it was handled.
    click_at $file_menu_x $menu_bar_y
    poll 5 file_menu_open || fail "the File menu did not open after the caption click"
    xdotool key Escape Escape
    poll 5 file_menu_closed || fail "the File menu did not close"
    main_at "$start_x" "$start_y" || fail "a quick caption click moved the window to ($main_x, $main_y)"
fi

kill -TERM "$editor_pid"
poll 10 editor_ended || fail "the editor did not end on SIGTERM"
echo "window manager test ($mode, $screen) passed"
