#!/usr/bin/env bash
# The launcher's session in a window, under Xvfb with openbox as the window manager:
# - SIGTERM, SIGHUP and SIGINT, to zenobar or to zbcmd, end the whole session as the window's
#   close button does: no program of the session is left, nor the window host's socket;
# - one session a menu: a second start brings the running session's window to the front with
#   the focus and exits 0, and --new-session opens another window.
# Times are printed, not held to (the machine may be loaded); the bounds only catch a hang.
# Usage: launcher_window_test.sh BUILD_DIR
. "$(dirname "$0")/launcher_lib.sh" "$1"
for tool in Xvfb openbox xdotool xterm; do
    command -v $tool >/dev/null || {
        echo "launcher_window: $tool is not installed"
        exit 1
    }
done

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/displayfd" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 200); do [ -s "$tmp/displayfd" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$tmp/displayfd")
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 1 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
mkdir -m 700 "$tmp/run"

now_ms() { date +%s%3N; }
# zenobar in a window, in the background; $! is it.
start() {
    env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" \
        XDG_DATA_DIRS="$tmp/none" XDG_RUNTIME_DIR="$tmp/run" DISPLAY="$DISPLAY" \
        "$prefix/bin/zenobar" "$@" >>"$tmp/out" 2>>"$tmp/err" &
}
# The session windows on the screen, one a line.
windows() { xdotool search --onlyvisible --name '^ZENOBAR' 2>/dev/null; }
# Waits until `windows` lists N windows; false after 60 s (a loaded machine is slow).
await_windows() {
    for _ in $(seq 1 1200); do
        [ "$(windows | wc -l)" -eq "$1" ] && return 0
        sleep 0.05
    done
    return 1
}
# The processes of session $1 (their environment names it).
session_processes() { grep -l "ZB_SESSION=$1" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3; }

# ---- Stop signals ------------------------------------------------------------------------------
for target in zenobar zbcmd; do
    for sig in TERM HUP INT; do
        start
        launcher=$!
        await_windows 1 || fail "$sig to $target: no window: $(cat "$tmp/err")"
        id=$(cat "$tmp/data/zenobar/.zenobar-session")
        pid=$launcher
        [ $target = zbcmd ] && pid=$(pgrep -P "$launcher" -x zbcmd)
        [ -n "$(session_processes "$id")" ] || fail "$sig to $target: no session processes seen"
        t0=$(now_ms)
        kill -$sig "$pid"
        for _ in $(seq 1 400); do
            [ -z "$(session_processes "$id")" ] && ! kill -0 "$launcher" 2>/dev/null && break
            sleep 0.05
        done
        t1=$(now_ms)
        left=$(session_processes "$id")
        [ -z "$left" ] || fail "$sig to $target left: $(ps -o pid,comm -p ${left//$'\n'/,})"
        kill -0 "$launcher" 2>/dev/null && fail "$sig to $target: zenobar still runs"
        wait "$launcher"
        status=$?
        [ "$status" -eq 0 ] || fail "$sig to $target: zenobar ended with $status"
        [ -z "$(ls "$tmp/run")" ] || fail "$sig to $target left in the runtime folder: $(ls "$tmp/run")"
        echo "SIG$sig to $target: the session ended in $((t1 - t0)) ms"
        windows | grep -q . && fail "$sig to $target: a window is left"
    done
done

# ---- One session a menu ------------------------------------------------------------------------
start
first=$!
await_windows 1 || fail "no session window: $(cat "$tmp/err")"
window=$(windows)
xterm -title other &
other=$!
for _ in $(seq 1 400); do
    [ "$(xdotool getactivewindow 2>/dev/null)" != "$window" ] && xdotool search --name '^other$' >/dev/null && break
    sleep 0.05
done
[ "$(xdotool getactivewindow 2>/dev/null)" != "$window" ] || fail "the other window did not take the focus"
t0=$(now_ms)
start
second=$!
wait "$second"
status=$?
t1=$(now_ms)
[ "$status" -eq 0 ] || fail "the second start ended with $status: $(cat "$tmp/err")"
echo "the second start ended in $((t1 - t0)) ms"
for _ in $(seq 1 400); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && break; sleep 0.05; done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] ||
    fail "the session window does not have the focus after a second start"
[ "$(windows | wc -l)" -eq 1 ] || fail "a second start made another window: $(windows | wc -l)"
kill -0 "$first" || fail "the first session ended"
start --new-session
third=$!
await_windows 2 || fail "--new-session opened no second window"
kill -TERM "$third" "$first" "$other"
wait "$first" "$third"
await_windows 0 || fail "the sessions' windows stayed"

finish launcher_window
