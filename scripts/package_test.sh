#!/usr/bin/env bash
# Builds the Debian package from build/, checks it with lintian (no error, no warning),
# installs it on this machine with apt-get, runs the installed zenobar headless on a temporary
# data folder with a script that launches an icon (the checker) and quits, then removes the
# package. Prints the package's size, its installed size and a new installation's size. Needs
# root; CI runs it.
set -euo pipefail
cd "$(dirname "$0")/../build"
rm -f zenobar_*.deb zenobar-dbgsym_*.ddeb
cpack -G DEB >/dev/null
deb=$(ls zenobar_*.deb)
echo "Built $deb: $(($(stat -c %s "$deb") / 1024)) KB, installed $(dpkg-deb -f "$deb" Installed-Size) KB"
ls zenobar-dbgsym_*.ddeb >/dev/null 2>&1 && echo "Debug information apart: $(ls zenobar-dbgsym_*.ddeb)"
# lintian warns on standard error that it runs as root; the tags go to standard output.
if ! lintian --fail-on error,warning --tag-display-limit 0 "./$deb" 2>/dev/null >lintian.log; then
    echo "lintian finds errors or warnings in $deb:"
    cat lintian.log
    exit 1
fi
echo "lintian: no error, no warning"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "./$deb" >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; apt-get remove -y -q zenobar >/dev/null 2>&1 || true' EXIT

printf 'wait 100\nkey Alt+C\nkey Enter\nwait 100\nkey Alt+Q\n' >"$tmp/script"
status=0
env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" \
    ZB_VIDEO=headless ZB_SCRIPT="$tmp/script" ZB_TRACE="$tmp/trace" \
    /usr/bin/zenobar >"$tmp/out" 2>"$tmp/err" || status=$?
if [ "$status" -ne 0 ] || ! grep -q '^start CHKZB' "$tmp/trace" || ! grep -q '^end ZB_C 255' "$tmp/trace"; then
    echo "The installed zenobar did not run the icon and quit (exit $status):"
    cat "$tmp/err" "$tmp/trace"
    exit 1
fi
echo "The installed zenobar launched an icon and quit; the new installation: $(du -sk "$tmp/data/zenobar" | cut -f1) KB"
man -w zenobar >/dev/null
apt-get remove -y -q zenobar >/dev/null
[ ! -e /usr/bin/zenobar ] && [ ! -e /usr/lib/zenobar ] || {
    echo "zenobar was not removed cleanly"
    exit 1
}
echo "Removed $deb"
