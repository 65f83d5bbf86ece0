#!/usr/bin/env bash
# The desktop's files pass their validators: the desktop entry, the AppStream metainfo, every
# manual page (man renders it without a warning), and the application icons are PNGs of their
# sizes.
# Usage: desktop_files_test.sh SOURCE_DIR BINARY_DIR (of desktop/)
set -u
src=$1
bin=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

desktop-file-validate "$src/zenobar.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$src/org.zenobar.zenobar.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate: $(appstreamcli validate --no-net "$src/org.zenobar.zenobar.metainfo.xml")"

for page in zenobar zbcmd zbadd zbdel zbhidden chkzb zbedit zbinst zbpic zbapps; do
    roff=$bin/man/$page.1
    [ -s "$roff" ] || {
        fail "no manual page $page.1"
        continue
    }
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$roff" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$roff" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT "EXIT STATUS" EXAMPLES; do
        grep -q "^$section" <<<"$text" || fail "$page.1 has no $section"
    done
done

# The PNG header: the signature, then IHDR with width and height as big-endian words.
for size in 16 22 24 32 48 64 128 256; do
    icon=$bin/icons/hicolor/${size}x$size/apps/zenobar.png
    header=$(od -An -tx1 -j0 -N24 "$icon" 2>/dev/null | tr -d ' \n')
    want=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size")
    [ "$header" = "$want" ] || fail "$icon is no ${size}x$size PNG"
done

[ "$failures" -eq 0 ] && echo "desktop files: all passed"
exit $((failures > 0))
