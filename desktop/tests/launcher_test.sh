#!/usr/bin/env bash
# The launcher as a user meets it: installed with `cmake --install` into a temporary prefix,
# run headless on a temporary data folder, it installs the menu, launches an icon (the
# checker) and quits; a second start keeps the menus; settings come from the config file
# unless the environment sets them, and a bad line stops the start with one line.
# Usage: launcher_test.sh BUILD_DIR
. "$(dirname "$0")/launcher_lib.sh" "$1"

for f in bin/zenobar bin/zbcmd bin/zbpic bin/zbapps lib/zenobar/zb_c lib/zenobar/zbcmd \
    lib/zenobar/zbadd lib/zenobar/zbwindow lib/zenobar/disk/ZBHELP.DAT lib/zenobar/disk/ICONS_E.ZIP \
    lib/zenobar/disk/ZBINST.EXE lib/zenobar/make_install.sh; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done

# The desktop entry of a prefix whose bin/ is on no standard PATH names the launcher in full.
grep -qx "Exec=$prefix/bin/zenobar" "$prefix/share/applications/zenobar.desktop" ||
    fail "the desktop entry's Exec: $(grep Exec "$prefix/share/applications/zenobar.desktop")"

# The checker through its batch icon (Alt+C), a key for its pause, then Quit (Alt+Q).
printf 'wait 100\nkey Alt+C\nkey Enter\nwait 100\nkey Alt+Q\n' >"$tmp/script"

zenobar ZB_SCRIPT="$tmp/script" ZB_TRACE="$tmp/trace"
status=$?
[ "$status" -eq 0 ] || fail "first start ended with $status: $(cat "$tmp/err")"
menu=$tmp/data/zenobar/ZB
[ -f "$menu/ZB.BAT" ] && [ -f "$menu/ZB01.DAT" ] || fail "no menu installed in $menu"
grep -q "No errors found." "$tmp/out" || fail "the checker's icon did not run: $(cat "$tmp/out")"
grep -q "^start CHKZB" "$tmp/trace" || fail "no CHKZB in the trace"
grep -q "^end ZB_C 255" "$tmp/trace" || fail "the shell did not end with 255"
grep -q "ZBADD" "$tmp/trace" && fail "the installation's own steps are in the session's trace"
# The menu's programs are stubs that name the suite's programs, which live once, in lib/zenobar:
# a new installation is small.
for name in ZBADD ZB_C ZBCMD CHKZB; do
    host=$(printf '%s' "$name" | tr 'A-Z' 'a-z')
    [ "$(cat "$menu/$name.EXE")" = "$(printf 'ZENOBAR PROGRAM %s\r\n' "$host")" ] ||
        fail "$name.EXE is no stub of $host"
done
size=$(du -sk "$tmp/data/zenobar" | cut -f1)
[ "$size" -le 2048 ] || fail "a new installation takes $size KB"

# A second start keeps the menus and, while the installation's programs are this suite's, runs
# no installer: a changed program copy stays as it is. Once the suite changes (a new package
# or build), the next start renews the programs, whole, and keeps the menus.
cp "$menu/ZB01.DAT" "$tmp/page"
printf 'x' >>"$menu/ZBADD.EXE"
printf 'wait 100\nkey Alt+Q\n' >"$tmp/quit"
zenobar ZB_SCRIPT="$tmp/quit" || fail "second start: $(cat "$tmp/err")"
cmp -s "$menu/ZB01.DAT" "$tmp/page" || fail "the second start changed the root page"
[ "$(cat "$menu/ZBADD.EXE")" = "$(printf 'ZENOBAR PROGRAM zbadd\r\n')" ] && fail "the second start ran the installer again"
touch "$suite/disk/OVERLAYS.ZIP"
zenobar ZB_SCRIPT="$tmp/quit" || fail "start after a new suite: $(cat "$tmp/err")"
cmp -s "$menu/ZB01.DAT" "$tmp/page" || fail "the renewal changed the root page"
[ "$(cat "$menu/ZBADD.EXE")" = "$(printf 'ZENOBAR PROGRAM zbadd\r\n')" ] ||
    fail "a start after a new suite did not renew ZBADD.EXE"
staging=$(find "$tmp/data/zenobar" -maxdepth 1 -name '.zb-*')
[ -z "$staging" ] || fail "the renewal left $staging"

# The config file: drive C and the display from it; the environment wins over it.
mkdir -p "$tmp/config/zenobar"
printf '# mine\n\ndrive_c = %s/mydrive   # the menu here\ndisplay=v\n' "$tmp" \
    >"$tmp/config/zenobar/zenobar.conf"
zenobar ZB_SCRIPT="$tmp/quit" || fail "start with a config file: $(cat "$tmp/err")"
grep -qx $'zb_c V\r' "$tmp/mydrive/ZB/ZB.BAT" 2>/dev/null ||
    fail "the config file's drive_c and display were not used"
zenobar ZB_SCRIPT="$tmp/quit" ZB_DRIVE_C="$tmp/envdrive" || fail "start with ZB_DRIVE_C"
[ -f "$tmp/envdrive/ZB/ZB.BAT" ] || fail "ZB_DRIVE_C did not win over the config file"

# A bad line: one line naming the file and the line, exit 2, nothing installed.
for bad in 'colour = red' 'drive_c = relative/path' 'display = X' 'just words' 'video = tv' \
    'scale = blurry' 'window = mir'; do
    printf 'video = headless\n%s\n' "$bad" >"$tmp/config/zenobar/zenobar.conf"
    rm -rf "$tmp/data"
    zenobar ZB_SCRIPT="$tmp/quit"
    status=$?
    [ "$status" -eq 2 ] || fail "'$bad' gave exit $status"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q "zenobar.conf:2: " "$tmp/err" ||
        fail "'$bad' gave: $(cat "$tmp/err")"
    [ -e "$tmp/data" ] && fail "'$bad' installed a menu"
done
# Good lines: both spellings of the window setting ("sdl" is the old one), both scalings.
for good in 'video = window' 'video = sdl' 'scale = sharp' 'scale = integer'; do
    printf '%s\n' "$good" >"$tmp/config/zenobar/zenobar.conf"
    zenobar ZB_SCRIPT="$tmp/quit" || fail "'$good' gave: $(cat "$tmp/err")"
done
rm "$tmp/config/zenobar/zenobar.conf"

# Three starts at once on a new data folder: one installation, each host program once.
mkdir -p "$tmp/apps/applications" "$tmp/bin"
for app in alpha beta gamma; do
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\n' "$app" "$app" \
        >"$tmp/apps/applications/$app.desktop"
    printf '#!/bin/sh\n' >"$tmp/bin/$app"
    chmod +x "$tmp/bin/$app"
done
for i in 1 2 3; do
    env -i PATH="$tmp/bin:/usr/bin:/bin" HOME="$tmp/home" XDG_DATA_HOME="$tmp/together" \
        XDG_CONFIG_HOME="$tmp/config" XDG_DATA_DIRS="$tmp/apps" ZB_VIDEO=headless \
        ZB_SCRIPT="$tmp/quit" "$prefix/bin/zenobar" --new-session >/dev/null 2>&1 &
done
wait
together=$tmp/together/zenobar/ZB
[ "$(grep -c desktop "$together/ZBAPPS.DAT" 2>/dev/null)" = 3 ] ||
    fail "three starts at once: $(cat "$together/ZBAPPS.DAT" 2>&1)"
(cd "$together" && ZB_DRIVE_C="$tmp/together/zenobar" ZB_VIDEO=headless "$suite/chkzb") |
    grep -q "No errors found." || fail "three starts at once left the menu unsound"

# Without a display and without ZB_VIDEO it says so and starts nothing.
env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_HOME="$tmp/nodisplay" \
    "$prefix/bin/zenobar" >/dev/null 2>"$tmp/err"
[ $? -eq 1 ] && grep -q "no display" "$tmp/err" || fail "no display: $(cat "$tmp/err")"

# GNU options.
"$prefix/bin/zenobar" --version | head -n 1 | grep -qx 'zenobar (ZENOBAR) [0-9.]*' ||
    fail "--version"
"$prefix/bin/zenobar" --help | head -n 1 | grep -q '^Usage: zenobar' || fail "--help"
"$prefix/bin/zenobar" --frobnicate 2>/dev/null
[ $? -eq 2 ] || fail "an unknown option is not exit 2"
for program in zbpic zbcmd zbapps; do
    "$prefix/bin/$program" --version | grep -qx "$program (ZENOBAR) [0-9.]*" ||
        fail "$program --version"
    "$prefix/bin/$program" --help | head -n 1 | grep -q "^Usage: $program " || fail "$program --help"
done
# zbcmd's DOS command line is its own: /C runs a line.
"$prefix/bin/zbcmd" /C echo --help | grep -q -- '--help' || fail "zbcmd /C echo"

finish launcher
