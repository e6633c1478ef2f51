#!/bin/bash
# Drives the real editor on an X display without a window manager, from outside as a
# user would: Alt+F opens File and Escape closes it, Alt+H then Enter shows the About
# window, Alt+F4 hides it again, and Alt+F4 on the main window ends the program with
# exit code 0.
# Usage: window_keys_on_x11.sh <qkfont program>; run it inside xvfb-run.
set -u
editor=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work QKWIN_DISPLAY=sdl2 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
cd "$work" || exit 1

"$editor" &
pid=$!
fail() {
    echo "FAIL: $*" >&2
    kill "$pid" 2>/dev/null
    exit 1
}
# True when a shown window has the About window's size, 400 x 400.
about_shown() {
    local window
    for window in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        xdotool getwindowgeometry "$window" 2>/dev/null | grep -q 'Geometry: 400x400' && return 0
    done
    return 1
}
# Waits up to about five seconds until the About window is shown ($1 = yes) or not.
wait_about() {
    for _ in $(seq 50); do
        if about_shown; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
        sleep 0.1
    done
    return 1
}

main=$(timeout 20 xdotool search --sync --onlyvisible --name '^qkFont Editor - Untitled.qkf$' |
       head -n 1)
[ -n "$main" ] || fail "the main window was never shown"
xdotool windowfocus --sync "$main" || fail "the main window took no keyboard focus"

wait_about no || fail "the About window was shown at start"

# Alt+F drops File open (a popup window more on the screen), Escape twice closes it.
shown_count() {
    xdotool search --onlyvisible --name '' 2>/dev/null | wc -l
}
before=$(shown_count)
xdotool key --delay 100 alt+f
for _ in $(seq 50); do [ "$(shown_count)" -gt "$before" ] && break; sleep 0.1; done
[ "$(shown_count)" -gt "$before" ] || fail "Alt+F opened no menu"
xdotool key --delay 100 Escape Escape
for _ in $(seq 50); do [ "$(shown_count)" -eq "$before" ] && break; sleep 0.1; done
[ "$(shown_count)" -eq "$before" ] || fail "Escape, Escape left the menu open"

xdotool key --delay 100 alt+h Return
wait_about yes || fail "Alt+H, Enter did not show the About window"
# Alt stays down until the main window has the keyboard again: SDL presses the held
# Alt anew for it, and that press must not make the release a lone Alt that selects
# the menu bar (where H would open Help).
xdotool keydown alt key F4
wait_about no || fail "Alt+F4 did not hide the About window"
kill -0 "$pid" 2>/dev/null || fail "the program ended with the About window"
for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] && break
    sleep 0.1
done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] ||
    fail "the main window did not get the keyboard back when the About window went"
xdotool keyup alt
before=$(shown_count)
xdotool key h
sleep 0.5
[ "$(shown_count)" -eq "$before" ] || fail "releasing the held Alt selected the menu bar"

xdotool key alt+F4
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Alt+F4 on the main window did not end the program"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "the program ended with exit code $code instead of 0"
echo "window keys on X11: passed"
