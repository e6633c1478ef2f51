#!/usr/bin/env bash
# Builds the editor for Windows (mingw-w64, build/windows/editor/qkfont.exe) and runs
# it under Wine on a virtual display next to the Linux build: both are started with
# a 30 x 40 font, must show the same main window, take the same pencil clicks, save
# through the File menu, drop down the whole character list and exit through the
# File menu with code 0, and the two saved fonts must be the same bytes. Both also
# run Insert Bitmap, About, New (refusing 12 x 16, making 30 x 40) and the
# save-changes question answered Yes and No, with the same bytes saved; Wine also
# runs Convert Font and the .qkf association, and the Windows probes are compared.
# The editor windows showing the converted fonts, Wine's and Linux's, are captured
# from the screen as pictures to look at.
#   bash scripts/windows-check.sh [LINUX_BUILD_DIR]     (default: build/ci)
# QKF_KEEP_WORK=1 keeps the scratch folder (fonts, program output, Wine prefix).
# Needs: g++-mingw-w64-x86-64, binutils-mingw-w64-x86-64, wine64, xvfb, xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."

linux_build="${1:-build/ci}"
windows_build=build/windows
started=$SECONDS

# The frame both platforms give a window with a caption, no sizing border and a
# menu bar: a 3-pixel border, a 19-pixel caption and a 20-pixel menu bar. Our layer
# draws it inside the X window; Wine leaves it to a window manager (there is none),
# so its X window is the window less the border and the caption.
readonly FRAME=3 CAPTION=19 MENU_BAR=20
# The editor's grid: 10-pixel cells from client (10, 20); the glyph it starts on.
readonly CELL=10 GRID_LEFT=10 GRID_TOP=20 START_GLYPH=97
readonly FONT_WIDTH=30 FONT_HEIGHT=40
readonly PENCIL_COLOUR_BYTE=ff # the start colour, pure red: bytes ff 00 00 00
# Cells the scripted run paints, "column row", corners included.
readonly CELLS=("0 0" "1 0" "5 7" "29 0" "0 39" "29 39" "14 20")
readonly WAIT_SECONDS=60
# Thirty items of the list are several hundred pixels; the old controls give one.
readonly MIN_LIST_HEIGHT=200

running="" # the run being driven, for the messages
folder=""  # its folder
fail() {
  echo "windows-check: ${running:+$running: }$*" >&2
  exit 1
}

echo "== Windows build (mingw-w64)"
cmake --no-warn-unused-cli -S . -B "$windows_build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DQKF_WERROR=ON \
  >/dev/null
cmake --build "$windows_build"
exe="$PWD/$windows_build/editor/qkfont.exe"
# A release: no debug sections, and the version resource with the project's version.
if x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug'; then
  fail "qkfont.exe carries debug sections"
fi
project_version="$(sed -n 's/^project(qkFont VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
python3 - "$exe" "$project_version" <<'PYTHON' || fail "qkfont.exe has no version resource for $project_version"
import sys
data = open(sys.argv[1], "rb").read()
texts = ["ProductName", "qkFont", "FileDescription", "qkFont Editor", "ProductVersion", sys.argv[2]]
sys.exit(0 if sys.argv[2] and all(t.encode("utf-16-le") in data for t in texts) else 1)
PYTHON
[ -f "$linux_build/CMakeCache.txt" ] || fail "no Linux build in $linux_build"
cmake --build "$linux_build" --target qkfont qkf windows_probes
linux_qkfont="$PWD/$linux_build/editor/qkfont"

work="$(mktemp -d)"
xvfb_pid="" program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
  fi
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  [ -n "${QKF_KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# The font both runs open: 16-byte header (magic -100, width 30, height 40,
# transparent 0), then glyphs 0 to 126 of black pixels.
fixture="$work/font30x40.qkf"
{
  printf '\x9c\xff\xff\xff\x1e\x00\x00\x00\x28\x00\x00\x00\x00\x00\x00\x00'
  head -c $((127 * FONT_WIDTH * FONT_HEIGHT * 4)) /dev/zero
} >"$fixture"

# A virtual display on a free number, chosen by Xvfb itself.
# -noreset: with no client left (between our probes and the programs) the server
# would reset, and a program connecting just then is refused.
# -fbdir: the screen is kept in $work/Xvfb_screen0, where the windows are captured.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -fbdir "$work" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_written() { [ -s "$work/display" ]; }
deadline=$((SECONDS + 30))
until display_written; do
  [ "$SECONDS" -lt "$deadline" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
display_number="$(head -n 1 "$work/display")"
export DISPLAY=":$display_number"
# The layer's programs keep their registry (the file dialogs' last folder, the
# association) in the scratch folder, not the user's.
export QKWIN_REGISTRY_FILE="$work/registry"

# Polls `condition` (a command) every 0.1 s until it holds or WAIT_SECONDS pass.
wait_until() {
  local what="$1"
  shift
  local deadline=$((SECONDS + WAIT_SECONDS))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "timed out waiting for $what (windows: $(window_titles))"
    sleep 0.1
  done
}

# The visible windows' ids and titles, for messages.
window_titles() {
  local id
  for id in $(visible_windows); do
    printf '%s "%s" ' "$id" "$(xdotool getwindowname "$id" 2>/dev/null || true)"
  done
}

# Windows come and go while this runs, so a failed query counts as no window.
visible_windows() {
  { xdotool search --onlyvisible --name '' 2>/dev/null || true; } | sort
}

main_window_id="" main_window_title=""
find_main_window() {
  main_window_id="$({ xdotool search --onlyvisible --name '^qkFont Editor - ' 2>/dev/null ||
    true; } | head -n 1)"
  [ -n "$main_window_id" ] &&
    main_window_title="$(xdotool getwindowname "$main_window_id" 2>/dev/null)"
}

file_changed() { ! cmp -s "$1" "$fixture"; }
process_ended() { ! kill -0 "$1" 2>/dev/null; }
# True when exactly the windows of the list `$1` are visible.
only_windows() { [ "$(visible_windows)" = "$1" ]; }
# True when a window is visible that was not in the list `$1`.
new_window_shown() { [ -n "$(comm -13 <(printf '%s\n' "$1") <(visible_windows))" ]; }
# True when every visible window is in the list `$1` (a window of a program that
# ended may still be on it).
no_new_window() { ! new_window_shown "$1"; }

# Clicks at screen (x, y) and waits for a new window (a menu or a drop-down list),
# whose id it leaves in $shown_window. Wine can drop a click that comes right after
# a menu closed, so a click that opens nothing within three seconds is made again.
shown_window="" list_height=""
click_for_new_window() {
  local x="$1" y="$2" what="$3" attempt deadline
  # A menu closed a moment ago may still be on screen, and its window may come back
  # for the next one under the same id: start from the windows of the idle program.
  wait_until "the menus to close" no_new_window "$idle_windows"
  for attempt in 1 2 3 4 5; do
    xdotool mousemove "$x" "$y" click 1
    deadline=$((SECONDS + 3))
    until new_window_shown "$idle_windows" || [ "$SECONDS" -ge "$deadline" ]; do
      sleep 0.1
    done
    shown_window="$(comm -13 <(printf '%s\n' "$idle_windows") <(visible_windows) | head -n 1)"
    [ -z "$shown_window" ] || return 0
  done
  fail "$what did not open (windows: $(visible_windows | paste -sd ' '))"
}

# Opens the File menu from the menu bar and picks the item `steps` Down presses
# away (1 New, 2 Open, 3 Save, 4 Save As, 5 Exit).
file_menu_command() {
  local steps="$1" keys=()
  click_for_new_window "$((client_x + 15))" "$((client_y - MENU_BAR / 2))" "the File menu"
  for ((i = 0; i < steps; i++)); do keys+=(Down); done
  xdotool key "${keys[@]}" Return
}

# The character list (100 pixels wide, 20 right of the grid, 196 down) drops down a
# list of many items, not the one-pixel list of the old common controls; a second
# click on its arrow closes it.
check_character_list() {
  local arrow_x=$((client_x + CELL * FONT_WIDTH + 20 + 90)) arrow_y=$((client_y + 196 + 10))
  local X Y WIDTH HEIGHT SCREEN WINDOW
  click_for_new_window "$arrow_x" "$arrow_y" "the character list"
  eval "$(xdotool getwindowgeometry --shell "$shown_window")"
  [ "$HEIGHT" -ge "$MIN_LIST_HEIGHT" ] ||
    fail "the character list drops down only $HEIGHT pixels"
  list_height=$HEIGHT
  xdotool mousemove "$arrow_x" "$arrow_y" click 1
  wait_until "the character list to close" only_windows "$idle_windows"
}

# start_program <label> <frame drawn in the X window: 1 or 0> <program...>
# Starts the program on a copy of the fixture (or of $start_font) in $work/<label>, waits for its main
# window, checks its title and size, and leaves its pid in $program_pid, its client
# area's screen position in $client_x/$client_y and its idle windows in $idle_windows.
start_program() {
  local label="$1" framed="$2"
  shift 2
  running="$label"
  folder="$work/$label"
  mkdir -p "$folder"
  cp "${start_font:-$fixture}" "$folder/font30x40.qkf"
  (cd "$folder" && exec "$@" font30x40.qkf) >"$folder/output.txt" 2>&1 &
  program_pid=$!
  attach_main_window "$label" "$framed"
}

# attach_main_window <label> <framed> [title pattern]: the main window's checks and
# positions for start_program, also for an editor the desktop started (which shows
# the whole path it was given).
attach_main_window() {
  local label="$1" framed="$2" title="${3:-qkFont Editor - font30x40.qkf}"
  wait_until "the $label main window" find_main_window
  # shellcheck disable=SC2053 # the title is a pattern
  [[ "$main_window_title" == $title ]] || fail "$label: title is '$main_window_title'"

  local X Y WIDTH HEIGHT SCREEN WINDOW outer_width outer_height left top
  eval "$(xdotool getwindowgeometry --shell "$main_window_id")"
  if [ "$framed" = 1 ]; then
    outer_width=$WIDTH outer_height=$HEIGHT left=$X top=$Y
  else
    outer_width=$((WIDTH + 2 * FRAME)) outer_height=$((HEIGHT + 2 * FRAME + CAPTION))
    left=$((X - FRAME)) top=$((Y - FRAME - CAPTION))
  fi
  [ "$outer_width x $outer_height" = "450 x 500" ] ||
    fail "$label: main window is $outer_width x $outer_height (X window ${WIDTH}x$HEIGHT)"
  idle_windows="$(visible_windows)"
  if [ "$framed" = 0 ]; then
    # With no window manager the keyboard focus may still name a window a program
    # before this one had; Wine's menus take keys only with the focus on its window.
    xdotool windowfocus "$main_window_id" 2>/dev/null || true
  fi
  client_x=$((left + FRAME))
  client_y=$((top + FRAME + CAPTION + MENU_BAR))
}

# exit_program [<framed> <key>]: exits through the File menu, answering the
# save-changes question with the key when one is given, and checks the exit code.
exit_program() {
  local pid=$program_pid code=0
  file_menu_command 5
  if [ $# = 2 ]; then
    answer_window '^qkFont Editor$' "$1" "$2"
  fi
  wait_until "the $running program to end" process_ended "$pid"
  wait "$pid" || code=$?
  program_pid=""
  [ "$code" = 0 ] || fail "exit code $code; output: $(cat "$folder/output.txt")"
}

# drive <label> <frame drawn in the X window: 1 or 0> <program...>
# Starts the program, paints CELLS, saves, exits, and leaves the saved font in
# $work/<label>.qkf.
drive() {
  local label="$1"
  start_program "$@"
  local cell column row
  for cell in "${CELLS[@]}"; do
    read -r column row <<<"$cell"
    xdotool mousemove "$((client_x + GRID_LEFT + CELL * column + CELL / 2))" \
      "$((client_y + GRID_TOP + CELL * row + CELL / 2))" click 1
  done

  file_menu_command 3
  wait_until "the $label save" file_changed "$folder/font30x40.qkf"
  check_character_list
  exit_program
  cp "$folder/font30x40.qkf" "$work/$label.qkf"
  echo "$label: title, 450 x 500, ${#CELLS[@]} cells painted, saved, character list drops down $list_height pixels, exit code 0"
}

# The saved font differs from the fixture in exactly the painted pixels' red bytes.
check_painted() {
  local saved="$1" cell column row offset byte
  for cell in "${CELLS[@]}"; do
    read -r column row <<<"$cell"
    offset=$((16 + 4 * ((START_GLYPH * FONT_WIDTH + column) * FONT_HEIGHT + row)))
    byte="$(od -An -tx1 -j "$offset" -N 1 "$saved" | tr -d ' ')"
    [ "$byte" = "$PENCIL_COLOUR_BYTE" ] || fail "$saved: cell $cell not painted (red byte $byte)"
  done
  local changed
  changed="$({ cmp -l "$fixture" "$saved" || true; } | wc -l)"
  [ "$changed" = "${#CELLS[@]}" ] || fail "$saved: $changed bytes changed, expected ${#CELLS[@]}"
}

# window_named <regex>: true when a visible window's title matches; its id in $named.
named=""
window_named() {
  named="$({ xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -n 1)"
  [ -n "$named" ]
}
window_gone() { ! window_named "$1"; }

# Opens the Edit menu (its title 50 pixels into the menu bar on both platforms) and
# picks item `n` (1 Options, 2 Set Transparent Color, 3 Insert Bitmap, 4 Convert Font).
edit_menu_command() {
  local keys=()
  click_for_new_window "$((client_x + 50))" "$((client_y - MENU_BAR / 2))" "the Edit menu"
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  xdotool key "${keys[@]}" Return
}

# Convert Font under Wine: DejaVu Sans at 16 points (21 pixels) in the start colour,
# saved; the glyphs must hold what qkf convert (the Linux editor's own drawing)
# draws for the same face and size, but for antialiased edges. Pictures of both go
# to $linux_build/windows-check/ to look at.
convert_font_under_wine() {
  mkdir -p "$linux_build/windows-check"
  start_program convert 0 wine "$exe"
  edit_menu_command 4
  wait_until "the font dialog" window_named '^Font$'
  xdotool type --delay 20 "DejaVu Sans"
  xdotool key --delay 50 Tab Tab
  xdotool type --delay 20 "16"
  xdotool key Return
  wait_until "the Convert window" window_named '^Convert Font$'
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$named")"
  # Create: 100 x 25 at client (80, 40); Wine's X window is the client area.
  xdotool mousemove "$((X + 130))" "$((Y + 52))" click 1
  wait_until "the Convert window to close" window_gone '^Convert Font$'
  capture_editor "$linux_build/windows-check/editor-wine.png"
  file_menu_command 3
  wait_until "the converted font's save" file_changed "$folder/font30x40.qkf"
  exit_program
  "$linux_build/tools/qkf" convert "DejaVu Sans" -W "$FONT_WIDTH" -H "$FONT_HEIGHT" -s 21 \
    -c FF0000 -o "$work/convert-linux.qkf" >/dev/null
  python3 - "$folder/font30x40.qkf" "$work/convert-linux.qkf" <<'PYTHON' || fail "Convert Font: $(cat "$folder/font30x40.qkf.report" 2>/dev/null)"
import struct, sys
def set_pixels(path):
    data = open(path, "rb").read()
    width, height = struct.unpack_from("<ii", data, 4)
    cell = width * height
    pixels = struct.unpack_from("<%dI" % (127 * cell), data, 16)
    inked = {i for i in range(cell, 127 * cell) if pixels[i] & 0xFFFFFF}
    empty = [c for c in range(33, 127) if not any(pixels[i] & 0xFFFFFF for i in range(c * cell, (c + 1) * cell))]
    full = [c for c in range(1, 127) if all(pixels[i] & 0xFFFFFF for i in range(c * cell, (c + 1) * cell))]
    return inked, empty, full
wine, wine_empty, wine_full = set_pixels(sys.argv[1])
linux, _, _ = set_pixels(sys.argv[2])
common = len(wine & linux)
report = (f"{len(wine)} pixels set under Wine, {len(linux)} on Linux, {common} in both; "
          f"printable glyphs left empty {wine_empty}, glyphs filled whole {wine_full}")
open(sys.argv[1] + ".report", "w").write(report)
print("convert: " + report)
ok = (wine and not wine_empty and not wine_full and common >= 0.9 * len(linux)
      and common >= 0.6 * len(wine | linux))
sys.exit(0 if ok else 1)
PYTHON
  "$linux_build/tools/qkf" render "$folder/font30x40.qkf" "Quick brown fox 0123 {[&]}" \
    -o "$linux_build/windows-check/convert-wine.png" --background 000000 >/dev/null
  "$linux_build/tools/qkf" render "$work/convert-linux.qkf" "Quick brown fox 0123 {[&]}" \
    -o "$linux_build/windows-check/convert-linux.png" --background 000000 >/dev/null
}

# The Linux editor opens what qkf convert made and its window is captured too.
converted_font_on_linux() {
  start_font="$work/convert-linux.qkf" start_program convert-linux 1 "$linux_qkfont"
  capture_editor "$linux_build/windows-check/editor-linux.png"
  exit_program
  echo "converted fonts shown: $linux_build/windows-check/editor-wine.png and editor-linux.png"
}

# capture_editor <out.png>: waits until the main window's grid shows the start glyph
# of a converted font (cells of the start colour among others), then saves the
# main window's X window as it is on the screen. A window that shows no glyph, or
# one colour only, fails: a blank picture cannot pass.
readonly GLYPH_COLOUR=FF0000 MIN_GLYPH_PIXELS=400 MIN_WINDOW_COLOURS=4
grid_shows_glyph() {
  local inked others
  read -r inked others _ <<<"$(screen_count "$GLYPH_COLOUR" "$((client_x + GRID_LEFT))" "$((client_y + GRID_TOP))" \
    "$((CELL * FONT_WIDTH))" "$((CELL * FONT_HEIGHT))")"
  [ "$inked" -ge "$MIN_GLYPH_PIXELS" ] && [ "$others" -ge "$MIN_GLYPH_PIXELS" ]
}
screen_count() {
  python3 tests/editor/x11/xvfb_screen.py "$work/Xvfb_screen0" count "$@"
}
capture_editor() {
  local X Y WIDTH HEIGHT SCREEN WINDOW colours
  xdotool mousemove 1023 767 # the pointer is drawn on the screen: off the window
  wait_until "the converted glyph in the grid" grid_shows_glyph
  eval "$(xdotool getwindowgeometry --shell "$main_window_id")"
  python3 tests/editor/x11/xvfb_screen.py "$work/Xvfb_screen0" png "$1" "$X" "$Y" "$WIDTH" "$HEIGHT"
  read -r _ _ colours <<<"$(screen_count "$GLYPH_COLOUR" "$X" "$Y" "$WIDTH" "$HEIGHT")"
  [ "$colours" -ge "$MIN_WINDOW_COLOURS" ] ||
    fail "the captured window $1 has only $colours colours"
}

# The .qkf association under Wine: Associate writes the open command with the
# document; `wine start FILE.qkf` then opens that file; Unassociate removes it.
readonly OPEN_COMMAND_KEY='HKCR\qkFont.Open\shell\open\command'
options_button() { # <label> <button's client top>
  # A window of the program run before may vanish only now: start from what is shown.
  idle_windows="$(visible_windows)"
  edit_menu_command 1
  wait_until "the Options window" window_named '^Options$'
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$named")"
  # The buttons: 150 x 25 at client (10, top).
  xdotool mousemove "$((X + 85))" "$((Y + $2 + 12))" click 1
  wait_until "the answer to $1" window_named '^Worked$'
  xdotool key Return
  wait_until "the answer to $1 to close" window_gone '^Worked$'
  idle_windows="$(visible_windows)"
}
association_under_wine() {
  start_program associate 0 wine "$exe"
  options_button Associate 10
  local command
  command="$(wine reg query "$OPEN_COMMAND_KEY" /ve 2>/dev/null | tr -d '\r')"
  case "$command" in
    *'qkfont.exe" "%1"'*) ;;
    *) fail "the open command does not pass the file: $command" ;;
  esac
  idle_windows="$(visible_windows)"
  exit_program
  (cd "$folder" && wine start font30x40.qkf) >/dev/null 2>&1
  running="wine start"
  attach_main_window "wine start" 0 'qkFont Editor - *associate?font30x40.qkf'
  file_menu_command 5
  wait_until "the started editor to end" window_gone '^qkFont Editor - '
  start_program unassociate 0 wine "$exe"
  options_button Unassociate 35
  if wine reg query "$OPEN_COMMAND_KEY" /ve >/dev/null 2>&1; then
    fail "Unassociate left the open command"
  fi
  idle_windows="$(visible_windows)"
  exit_program
  echo "association: the open command passes the file, wine start opens it, unassociated"
}

# --- The other menu commands, run alike on both platforms --------------------------

# window_client <window id> <framed>: the window's client area on the screen, in
# $window_left/$window_top (Wine's X window is the client area; the layer's holds the
# frame and the caption too).
window_left="" window_top=""
window_client() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  if [ "$2" = 1 ]; then
    window_left=$((X + FRAME)) window_top=$((Y + FRAME + CAPTION))
  else
    window_left=$X window_top=$Y
  fi
}

# wait_window <title regex> <framed>: waits for the window and gives it the keyboard;
# its id in $named. With no window manager Wine leaves the X focus where it was, and
# for the layer's SDL windows it follows the pointer, which is put on the caption.
wait_window() {
  wait_until "the window '$1'" window_named "$1"
  if [ "$2" = 0 ]; then
    xdotool windowfocus "$named" 2>/dev/null || true
  else
    xdotool mousemove --window "$named" 40 $((FRAME + CAPTION / 2))
  fi
}

# Answers the window titled `$1` with keys and waits for it to go.
answer_window() {
  local title="$1" framed="$2"
  shift 2
  wait_window "$title" "$framed"
  xdotool key --delay 50 "$@"
  wait_until "'$title' to close" window_gone "$title"
}

# Replaces the text of the name field a file dialog starts with ("*.qkf" or "*.bmp")
# by `$1` and confirms it. Alt+N ("File name") puts the focus there on both platforms.
type_file_name() {
  xdotool key --delay 20 alt+n End BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 20 "$1"
  xdotool key Return
}

# The path a program of the run types into a file dialog: Wine's drive letter form.
typed_path() {
  if [ "$1" = 0 ]; then winepath -w "$2" 2>/dev/null; else printf '%s' "$2"; fi
}

# A picture of the glyph's size for Insert Bitmap: 24-bit bottom-up BMP of coloured
# bands and a diagonal, every pixel written to the font as it is.
glyph_bitmap="$work/glyph.bmp"
python3 - "$glyph_bitmap" "$FONT_WIDTH" "$FONT_HEIGHT" <<'PYTHON'
import struct, sys
path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def colour(x, y):
    if x == y or x == width - 1 - y:
        return (0xFF, 0xFF, 0xFF)
    return ((x * 8) & 0xFF, (y * 6) & 0xFF, 0x80 if (x // 5 + y // 5) % 2 else 0x10)
stride = (width * 3 + 3) & ~3
rows = b"".join(
    b"".join(struct.pack("BBB", *reversed(colour(x, y))) for x in range(width)).ljust(stride, b"\0")
    for y in reversed(range(height)))
header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
open(path, "wb").write(header + info + rows)
PYTHON

# Opens the menu whose title is `x` pixels into the menu bar and picks item `steps`.
menu_command() {
  local x="$1" steps="$2" keys=()
  click_for_new_window "$((client_x + x))" "$((client_y - MENU_BAR / 2))" "the menu at $x"
  for ((i = 0; i < steps; i++)); do keys+=(Down); done
  xdotool key "${keys[@]}" Return
}
readonly HELP_MENU_X=85

# commands_session <label> <framed> <program...>: Insert Bitmap into the start glyph,
# About opened and closed, then Exit, whose question is answered Yes: the font is
# saved to $work/<label>-bitmap.qkf.
commands_session() {
  local label="$1" framed="$2"
  start_program "$@"
  cp "$glyph_bitmap" "$folder/glyph.bmp"
  edit_menu_command 3
  wait_window '^Open Bitmap$' "$framed"
  type_file_name "$(typed_path "$framed" "$folder/glyph.bmp")"
  wait_until "the Open Bitmap dialog to close" window_gone '^Open Bitmap$'
  idle_windows="$(visible_windows)"
  menu_command "$HELP_MENU_X" 1
  answer_window '^About this software$' "$framed" Escape
  idle_windows="$(visible_windows)"
  exit_program "$framed" Return
  cp "$folder/font30x40.qkf" "$work/$label-bitmap.qkf"
  echo "$label: Insert Bitmap, About opened and closed, Exit's question answered Yes, exit code 0"
}

# The start glyph of a saved font holds the picture's pixels; nothing else changed.
check_bitmap_inserted() {
  python3 - "$1" "$fixture" "$glyph_bitmap" "$START_GLYPH" <<'PYTHON' || fail "$1: the picture is not in glyph $START_GLYPH"
import struct, sys
saved, original, bitmap = (open(p, "rb").read() for p in sys.argv[1:4])
glyph = int(sys.argv[4])
width, height = struct.unpack_from("<ii", saved, 4)
stride = (width * 3 + 3) & ~3
expected = bytearray(original)
for x in range(width):
    for y in range(height):
        b, g, r = bitmap[54 + (height - 1 - y) * stride + 3 * x:][:3]
        struct.pack_into("<I", expected, 16 + 4 * ((glyph * width + x) * height + y), r | g << 8 | b << 16)
sys.exit(0 if bytes(expected) == saved else 1)
PYTHON
}

# new_font_session <label> <framed> <label of the commands session> <program...>: New refuses 12 x 16 with its
# message and makes 30 x 40; a painted cell is saved through Save As, given only a
# name, which lands in the folder of the program's last file dialog (the commands
# session's); a second cell is thrown away by answering No to Exit's question.
new_font_session() {
  local label="$1" framed="$2" last_folder="$work/$3"
  local saved="$last_folder/new.qkf"
  shift 3
  start_program "$label" "$framed" "$@"
  file_menu_command 1
  answer_window '^New Font$' "$framed" Return
  wait_window '^Create New qkFont$' "$framed"
  local size width height
  window_client "$named" "$framed"
  for size in "12 16" "30 40"; do
    read -r width height <<<"$size"
    # The fields: 225 x 25 at client (10, 45) and (10, 100); Create: 100 x 25 at (140, 185).
    xdotool mousemove "$((window_left + 120))" "$((window_top + 57))" click 1
    xdotool key --delay 20 End BackSpace BackSpace BackSpace
    xdotool type --delay 20 "$width"
    xdotool mousemove "$((window_left + 120))" "$((window_top + 112))" click 1
    xdotool key --delay 20 End BackSpace BackSpace BackSpace
    xdotool type --delay 20 "$height"
    xdotool mousemove "$((window_left + 190))" "$((window_top + 197))" click 1
    if [ "$size" = "12 16" ]; then
      answer_window '^Invalid Input$' "$framed" Return
      window_named '^Create New qkFont$' || fail "the New window closed on 12 x 16"
    fi
  done
  wait_until "the New window to close" window_gone '^Create New qkFont$'
  wait_until "the untitled font" window_named '^qkFont Editor - Untitled.qkf$'
  attach_main_window "$label" "$framed" 'qkFont Editor - Untitled.qkf'
  local column=3 row=4 offset
  xdotool mousemove "$((client_x + GRID_LEFT + CELL * column + CELL / 2))" \
    "$((client_y + GRID_TOP + CELL * row + CELL / 2))" click 1
  file_menu_command 3
  wait_window '^Save Qk Font$' "$framed"
  type_file_name new.qkf
  wait_until "the new font's save into $last_folder" test -s "$saved"
  wait_until "the Save dialog to close" window_gone '^Save Qk Font$'
  wait_until "the saved font's title" window_named '^qkFont Editor - .*new.qkf$'
  idle_windows="$(visible_windows)"
  local header
  header="$(od -An -tx1 -N 16 "$saved" | tr -d ' \n')"
  # Magic -100, width 30, height 40, transparent colour 0.
  [ "$header" = 9cffffff1e0000002800000000000000 ] || fail "new.qkf's header is $header"
  [ "$(stat -c %s "$saved")" = $((16 + 127 * FONT_WIDTH * FONT_HEIGHT * 4)) ] ||
    fail "new.qkf is $(stat -c %s "$saved") bytes"
  offset=$((16 + 4 * ((START_GLYPH * FONT_WIDTH + column) * FONT_HEIGHT + row)))
  [ "$(od -An -tx1 -j "$offset" -N 1 "$saved" | tr -d ' ')" = "$PENCIL_COLOUR_BYTE" ] ||
    fail "new.qkf lacks the painted cell"
  cp "$saved" "$work/$label-new.qkf"
  xdotool mousemove "$((client_x + GRID_LEFT + CELL * 5 + CELL / 2))" \
    "$((client_y + GRID_TOP + CELL * 5 + CELL / 2))" click 1
  exit_program "$framed" n
  cmp -s "$saved" "$work/$label-new.qkf" || fail "answering No still saved the change"
  echo "$label: New refused 12 x 16 and made 30 x 40, Save As started in the last dialog's folder, No discarded"
}

echo "== Wine prefix"
export WINEPREFIX="$work/wine"
export WINEDEBUG=-all
# No Mono or Gecko installers: the editor needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot failed: $(cat "$work/wineboot.log")"

# The probes: each prints what one area of the API does; the layer's run on the
# headless display and Wine's must agree line by line, but for the differences
# tests/windows_probes/known_differences.txt explains.
echo "== Windows probes, on the layer and under Wine"
probe_failures=0
for probe_exe in "$windows_build"/tests/windows_probes/*_probe.exe; do
  probe="$(basename "$probe_exe" .exe)"
  QKWIN_DISPLAY=headless QKWIN_REGISTRY_FILE="$work/probe-registry" \
    "$linux_build/tests/windows_probes/$probe" >"$work/$probe.layer.txt" 2>&1 ||
    echo "$probe: the layer's run ended with code $?" >>"$work/$probe.layer.txt"
  (cd "$work" && wine "$OLDPWD/$probe_exe") >"$work/$probe.wine.txt" 2>/dev/null ||
    echo "$probe: the Wine run ended with code $?" >>"$work/$probe.wine.txt"
  python3 tests/windows_probes/compare_outputs.py "$probe" "$work/$probe.layer.txt" \
    "$work/$probe.wine.txt" tests/windows_probes/known_differences.txt || probe_failures=$((probe_failures + 1))
done
[ "$probe_failures" = 0 ] || fail "$probe_failures probes differ between the layer and Wine"

echo "== qkfont.exe under Wine"
drive wine 0 wine "$exe"
echo "== qkfont on Linux (SDL2)"
# SDL drops a click that comes within 10 ms of the window getting the focus, and
# with no window manager the focus follows the pointer, so the first click into the
# window would be lost; the platform delivers it.
on_linux() {
  QKWIN_DISPLAY=sdl2 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_MOUSE_FOCUS_CLICKTHROUGH=1 "$@"
}
on_linux drive linux 1 "$linux_qkfont"

echo "== New, Insert Bitmap, About and the save-changes question, on both"
commands_session wine-commands 0 wine "$exe"
new_font_session wine-new 0 wine-commands wine "$exe"
on_linux commands_session linux-commands 1 "$linux_qkfont"
on_linux new_font_session linux-new 1 linux-commands "$linux_qkfont"
check_bitmap_inserted "$work/wine-commands-bitmap.qkf"
check_bitmap_inserted "$work/linux-commands-bitmap.qkf"
cmp "$work/wine-commands-bitmap.qkf" "$work/linux-commands-bitmap.qkf" ||
  fail "the fonts Insert Bitmap saved under Wine and on Linux differ"
cmp "$work/wine-new-new.qkf" "$work/linux-new-new.qkf" ||
  fail "the new fonts saved under Wine and on Linux differ"

echo "== Convert Font and the association under Wine"
convert_font_under_wine
on_linux converted_font_on_linux
association_under_wine

check_painted "$work/linux.qkf"
check_painted "$work/wine.qkf"
cmp "$work/wine.qkf" "$work/linux.qkf" || fail "the fonts saved under Wine and on Linux differ"
echo "windows-check: passed in $((SECONDS - started)) s"
