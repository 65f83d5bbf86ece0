#!/usr/bin/env bash
# The launcher when a start goes wrong, as a user meets it: every failure is exit 1 with the
# cause named, in the log, and (without a terminal) in a desktop notification that names the
# log; nothing half made is left for the next start.
# Usage: launcher_failure_test.sh BUILD_DIR
. "$(dirname "$0")/launcher_lib.sh" "$1"

log=$tmp/home/.local/state/zenobar/zenobar.log
printf 'wait 100\nkey Alt+Q\n' >"$tmp/quit"
# A notify-send of our own that writes down what it was asked to show.
mkdir -p "$tmp/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/notified"\n' "$tmp" >"$tmp/bin/notify-send"
chmod +x "$tmp/bin/notify-send"
staging() { find "$tmp/data/zenobar" -maxdepth 1 -name '.zb-*' 2>/dev/null; }

# No display, and a display that cannot be reached: exit 1 (not a Quit's 0), the reason on
# standard error, in the log and in the notification. The session's own error lines go to
# the log too.
for case in "none|" "unreachable|DISPLAY=:97"; do
    name=${case%%|*}
    rm -f "$tmp/notified" "$log"
    zenobar PATH="$tmp/bin:/usr/bin:/bin" ZB_VIDEO= ${case#*|}
    status=$?
    [ "$status" -eq 1 ] || fail "$name display: exit $status: $(cat "$tmp/err")"
    grep -q "^zenobar: .*\(no display\|window could not be opened\)" "$tmp/err" ||
        fail "$name display said: $(cat "$tmp/err")"
    grep -q "zenobar: .*\(no display\|window could not be opened\)" "$log" 2>/dev/null ||
        fail "$name display: not in the log: $(cat "$log" 2>&1)"
    grep -qF "$log" "$tmp/notified" 2>/dev/null || fail "$name display: no notification naming the log"
done
grep -q "ZB_C: cannot open a window" "$log" || fail "the shell's error is not in the log: $(cat "$log")"
# Started from a terminal (script gives it one), the session's errors go to the terminal and
# to the log.
rm -f "$log"
script -qec "env -i PATH=/usr/bin:/bin TMPDIR='$tmp/t' HOME='$tmp/home' XDG_DATA_HOME='$tmp/data' \
    XDG_CONFIG_HOME='$tmp/config' XDG_DATA_DIRS='$tmp/none' DISPLAY=:97 '$prefix/bin/zenobar'" \
    /dev/null >"$tmp/terminal" 2>&1
grep -q "ZB_C: cannot open a window" "$tmp/terminal" || fail "at a terminal: $(cat "$tmp/terminal")"
grep -q "ZB_C: cannot open a window" "$log" || fail "at a terminal, not in the log: $(cat "$log")"
[ -z "$(find "$tmp/t" -name 'zb-session-*')" ] || fail "the session's files were left: $(find "$tmp/t")"

# A first start on an empty data folder, in the background as $first (its standard error into
# $1), once it is installing: its staging folder holds program stubs.
start_installing() {
    rm -rf "$tmp/data"
    env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" \
        XDG_CONFIG_HOME="$tmp/config" XDG_DATA_DIRS="$tmp/none" ZB_VIDEO=headless \
        ZB_SCRIPT="$tmp/quit" "$prefix/bin/zenobar" >/dev/null 2>"$1" &
    first=$!
    for _ in $(seq 1 500); do
        [ -n "$(find "$tmp/data/zenobar" -path '*/.zb-stage.*' -name '*.EXE' 2>/dev/null)" ] &&
            break
        sleep 0.01
    done
}

# A first start killed while it installs; the next start installs whole and leaves no
# staging folder.
start_installing /dev/null
kill -KILL "$first"
wait "$first" 2>/dev/null
[ -e "$tmp/data/zenobar/ZB/ZB.BAT" ] && echo "note: the first start had finished before it was killed"
zenobar ZB_SCRIPT="$tmp/quit" || fail "the start after a killed one: $(cat "$tmp/err")"
[ -f "$tmp/data/zenobar/ZB/ZB.BAT" ] && [ -f "$tmp/data/zenobar/ZB/ZB_C.EXE" ] ||
    fail "the start after a killed one did not install"
[ -z "$(staging)" ] || fail "staging left after a killed start: $(staging)"

# A first start told to stop (SIGTERM) while it installs: it ends with 1 and leaves no menu
# and no staging folder behind.
start_installing "$tmp/err"
kill -TERM "$first"
wait "$first"
status=$?
if [ -e "$tmp/data/zenobar/ZB/ZB.BAT" ]; then
    echo "note: the start had installed before it was told to stop"
else
    [ "$status" -eq 1 ] && grep -q "stopped by a signal while installing" "$tmp/err" ||
        fail "a start stopped while it installs: exit $status: $(cat "$tmp/err")"
    [ ! -e "$tmp/data/zenobar/ZB" ] || fail "a stopped install left a menu"
fi
[ -z "$(staging)" ] || fail "a stopped install left staging: $(staging)"

# A full disk, with a file size limit standing in: exit 1, the cause and what is missing
# named, no menu and no staging left; the next start without the limit installs.
rm -rf "$tmp/data"
(
    ulimit -f 2
    zenobar ZB_SCRIPT="$tmp/quit"
)
status=$?
[ "$status" -eq 1 ] || fail "a full disk: exit $status"
grep -q "installing the menu failed: .*did not get written.*file size limit" "$tmp/err" ||
    fail "a full disk said: $(cat "$tmp/err")"
[ ! -e "$tmp/data/zenobar/ZB" ] || fail "a full disk left a menu: $(ls "$tmp/data/zenobar/ZB")"
[ -z "$(staging)" ] || fail "a full disk left staging: $(staging)"
grep -q "installing the menu failed" "$log" || fail "a full disk is not in the log"
zenobar ZB_SCRIPT="$tmp/quit" || fail "the start after a full disk: $(cat "$tmp/err")"

# A renewal onto a full disk leaves the installation as it was.
cp -a "$tmp/data/zenobar/ZB" "$tmp/before"
touch "$suite/disk/OVERLAYS.ZIP"
(
    ulimit -f 2
    zenobar ZB_SCRIPT="$tmp/quit"
)
status=$?
[ "$status" -eq 1 ] && grep -q "renewing the programs failed" "$tmp/err" ||
    fail "a renewal onto a full disk: exit $status: $(cat "$tmp/err")"
diff -r "$tmp/before" "$tmp/data/zenobar/ZB" >/dev/null || fail "a failed renewal changed the menu"
[ -z "$(staging)" ] || fail "a failed renewal left staging: $(staging)"

# What dead sessions left: a window host's socket nobody has listened on for minutes, with its
# lock, and a session file of a first program that has gone; and a killed older start's staging
# folder. The next start removes them and keeps what a live session has, and a socket just made
# (a host starting at the same moment: it refuses connections until it listens).
sessions=$tmp/t/zb-$(id -u)
mkdir -p "$sessions" "$tmp/data/zenobar/.zb-install.OLD1/ZB"
chmod 700 "$sessions"
dead=4194000-1
starting=4194001-1
python3 -c "
import os, socket, sys, time
socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET).bind(sys.argv[1])
os.utime(sys.argv[1], (time.time() - 300, time.time() - 300))
socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET).bind(sys.argv[2])" \
    "$sessions/zb-window-$dead" "$sessions/zb-window-$starting"
: >"$sessions/zb-window-$dead.lock"
: >"$sessions/zb-session-$dead.state"
: >"$sessions/zb-session-$$-1.state"
zenobar ZB_SCRIPT="$tmp/quit" || fail "the start after dead sessions: $(cat "$tmp/err")"
left=$(ls "$sessions" | tr '\n' ' ')
[ "$left" = "zb-session-$$-1.state zb-window-$starting " ] || fail "dead sessions' files: $left"
[ -z "$(staging)" ] || fail "an older start's staging was left: $(staging)"

# Menu files without ZB.BAT: left as they are, and the message says what to type.
rm -rf "$tmp/data"
mkdir -p "$tmp/data/zenobar/ZB"
printf 'page\r\n' >"$tmp/data/zenobar/ZB/ZB01.DAT"
zenobar ZB_SCRIPT="$tmp/quit"
status=$?
[ "$status" -eq 1 ] || fail "menu files without ZB.BAT: exit $status"
grep -qF "mv '$tmp/data/zenobar/ZB' '$tmp/data/zenobar/ZB.old' && zenobar" "$tmp/err" ||
    fail "menu files without ZB.BAT said: $(cat "$tmp/err")"
[ "$(ls "$tmp/data/zenobar/ZB")" = ZB01.DAT ] || fail "menu files without ZB.BAT were changed"

finish launcher_failure
