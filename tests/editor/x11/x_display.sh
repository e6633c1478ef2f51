# What the X tests share, sourced by them: waiting for a condition, and an Xvfb
# display of their own.

# poll SECONDS COMMAND...: true as soon as COMMAND succeeds, false after SECONDS.
poll() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        (($(date +%s%N) < deadline)) || return 1
        sleep 0.02
    done
}

# start_xvfb WORK_DIR WIDTHxHEIGHT: an Xvfb screen of that size keeping its pixels
# in WORK_DIR/Xvfb_screen0, on a display number it picks itself (-displayfd), so
# servers started side by side never collide. Sets xvfb_pid and exports DISPLAY; on
# failure calls fail (which the test defines).
# -noreset: with no client left (between probes and the program) the server would
# reset, and a client connecting just then is refused.
start_xvfb() {
    local work=$1 size=$2
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -fbdir "$work" \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display_known() { [[ -s $work/display ]]; }
    poll 10 display_known || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WAYLAND_DISPLAY
    # The display is ours and takes clients before the program comes.
    display_answers() { kill -0 "$xvfb_pid" 2>/dev/null && xwininfo -root >/dev/null 2>&1; }
    poll 10 display_answers || fail "Xvfb on $DISPLAY does not answer"
}
