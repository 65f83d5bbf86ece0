#!/usr/bin/env bash
# Builds the Debian package from build/, installs it on this machine with apt-get, runs the
# installed zenobar headless on a temporary data folder with a script that launches an icon
# (the checker) and quits, then removes the package. Needs root; CI runs it.
set -euo pipefail
cd "$(dirname "$0")/../build"
rm -f zenobar_*.deb
cpack -G DEB >/dev/null
deb=$(ls zenobar_*.deb)
echo "Built $deb"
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
echo "The installed zenobar launched an icon and quit"
man -w zenobar >/dev/null
apt-get remove -y -q zenobar >/dev/null
[ ! -e /usr/bin/zenobar ] && [ ! -e /usr/share/zenobar ] || {
    echo "zenobar was not removed cleanly"
    exit 1
}
echo "Removed $deb"
