# Shared steps of the editor's X tests, sourced by them: a private Xvfb, waiting for
# windows instead of sleeping, and reading the screen. The sourcing script sets
# `work` (a scratch folder), `output` (where a failure's screen goes) and `here`, and
# keeps the pids it starts in `xvfb_pid` and `editor_pid`.

fail() {
    echo "FAIL: $*" >&2
    if [[ -f $work/Xvfb_screen0 ]]; then
        python3 "$here/xvfb_screen.py" "$work/Xvfb_screen0" png "$output/${test_name:-x}_failure.png" &&
            echo "screen: $output/${test_name:-x}_failure.png" >&2
    fi
    echo "--- editor stdout:" >&2; cat "$work/editor.out" >&2 || true
    echo "--- editor stderr:" >&2; cat "$work/editor.err" >&2 || true
    echo "--- Xvfb on ${DISPLAY:-no display}:" >&2; cat "$work/xvfb.log" >&2 || true
    exit 1
}

# poll SECONDS COMMAND...: true as soon as COMMAND succeeds, false after SECONDS.
poll() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        (($(date +%s%N) < deadline)) || return 1
        sleep 0.02
    done
}

# start_xvfb WIDTHxHEIGHT: our own X display (never a number another test holds),
# answering before this returns. -noreset: with no client left (between our probes
# and the editor) the server would reset, and a client connecting just then is
# refused.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset -fbdir "$work" 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display_known() { [[ -s $work/display ]]; }
    poll 10 display_known || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WAYLAND_DISPLAY
    display_answers() { kill -0 "$xvfb_pid" 2>/dev/null && xwininfo -root >/dev/null 2>&1; }
    poll 10 display_answers || fail "Xvfb on $DISPLAY does not answer"
}

# start_editor [ARGUMENTS...]: the editor on our display, its home in the scratch
# folder. A background job of a script starts with SIGINT ignored; the editor gets
# it as from a terminal.
start_editor() {
    (cd "$work" && HOME=$work QKWIN_DISPLAY=sdl2 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        exec env --default-signal=INT "$editor" "$@" >"$work/editor.out" 2>"$work/editor.err") &
    editor_pid=$!
}
editor_ended() { ! kill -0 "$editor_pid" 2>/dev/null || [[ $(ps -o stat= -p "$editor_pid") == Z* ]]; }

# The X window shown with exactly this title. (xdotool's own --sync gives up when
# a window vanishes while it looks, as menus do.)
found_window=""
window_titled() { found_window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [[ -n $found_window ]]; }
wait_window() {
    poll 30 window_titled "$1" || fail "no window titled '$1'"
    echo "$found_window"
}
focus_is() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# The colour of a screen pixel, as RRGGBB.
screen_pixel() { python3 "$here/xvfb_screen.py" "$work/Xvfb_screen0" pixel "$1" "$2"; }
# save_screen OUT.png [LEFT TOP WIDTH HEIGHT]
save_screen() { python3 "$here/xvfb_screen.py" "$work/Xvfb_screen0" png "$@"; }
