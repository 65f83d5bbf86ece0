#!/usr/bin/env bash
# make_install.sh TARGET [G|H|E|V]
#
# Installs ZENOBAR into TARGET/ZB, where TARGET is the host folder of drive C, by running the
# distribution disk's installer ZBINST with the disk as drive A (the disk is $ZB_DISK_DIR, else
# $ZB_BUILD_DIR/disk, else build/disk of this source tree) and its questions answered: drive C,
# directory \ZB, no change to AUTOEXEC.BAT (the launcher starts ZB.BAT itself; a ZB line there
# would start the menu again inside every command processor started bare), source drive A,
# the display given (default E).
#
# When TARGET/ZB holds an installation (its ZB.BAT), ZBINST's option 2 reinstalls the programs
# and keeps the user's icons, pages and logo; the display then defaults to the one its ZB.BAT
# starts. A new installation is made on a staging drive beside it and moved into place in one
# step, so an interrupted run never leaves a half-made menu that a later run would take for the
# user's. A folder that holds menu files but no ZB.BAT is left alone.
# Our choices (quirk make-install).
set -euo pipefail

# ZBINST gets a DOS state of its own: nothing handed down from a parent program (drives,
# current directories, DOS variables, an argument text) reaches it.
for var in $(compgen -v ZB_DRIVE_) $(compgen -v ZB_CURDIR_) $(compgen -v ZBENV_) ZB_CMDLINE; do
    unset "$var"
done

die() {
    echo "make_install: $*" >&2
    exit 1
}

[ $# -ge 1 ] && [ $# -le 2 ] || die "usage: make_install.sh TARGET_C_FOLDER [G|H|E|V]"
mkdir -p "$1"
target=$(cd "$1" && pwd)
build=${ZB_BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build}
disk=${ZB_DISK_DIR:-$build/disk}

# The host entry of a DOS name in a folder, whatever its case (DOS names are case-insensitive).
entry() {
    local found
    found=$(find "$1" -maxdepth 1 -iname "$2" -print -quit 2>/dev/null || true)
    echo "${found:-$1/$2}"
}

# The disk's programs are stubs that name the suite's programs, installed in $ZB_PROGRAM_DIR
# (else the build's bin); ZBINST starts from there, and runs the disk's other stubs itself.
programs=${ZB_PROGRAM_DIR:-$build/bin}
zbinst=$(entry "$disk" ZBINST.EXE)
[ -f "$zbinst" ] || die "no distribution disk with ZBINST.EXE in $disk (build first)"
named=$(sed -n '1s/^ZENOBAR PROGRAM \([a-z0-9_]*\)\r\?$/\1/p' "$zbinst")
[ -z "$named" ] || zbinst=$programs/$named
[ -x "$zbinst" ] || die "no installer $zbinst (build first)"

# Runs ZBINST on drive C = $1 with the answers given one a line; its dialogue goes to $log.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run_zbinst() {
    local drive=$1
    shift
    (cd "$drive" && printf '%s\r\n' "$@" |
        ZB_DRIVE_A="$disk" ZB_DRIVE_C="$drive" ZB_VIDEO=headless "$zbinst" "$display") >"$log" 2>&1 ||
        die "ZBINST failed: $(tr -d '\r' <"$log")"
}
expect() {
    grep -q "^$1"$'\r'"\?$" "$log" || die "ZBINST did not install: $(tr -d '\r' <"$log")"
}

dir=$target/ZB
bat=$(entry "$dir" ZB.BAT)
if [ -f "$bat" ]; then
    display=${2:-$(tr -d '\r' <"$bat" | sed -n 's/^zb_[cgh] \([GHEV]\)$/\1/Ip' | head -n 1)}
    display=$(printf '%s' "${display:-E}" | tr '[:lower:]' '[:upper:]')
    case $display in G | H | E | V) ;; *) die "display must be G, H, E or V" ;; esac
    run_zbinst "$target" "" "" "N" "" "2"
    expect "ZENOBAR reinstalled."
    exit 0
fi
for name in ZB.USR ZB.CMD ZBFREE.DAT ZB01.DAT; do
    [ ! -e "$(entry "$dir" "$name")" ] ||
        die "$dir holds menu files but no ZB.BAT; it is left as it is"
done
display=$(printf '%s' "${2:-E}" | tr '[:lower:]' '[:upper:]')
case $display in G | H | E | V) ;; *) die "display must be G, H, E or V" ;; esac

stage=$(mktemp -d "$target/.zb-install.XXXXXX")
trap 'rm -rf "$stage"; rm -f "$log"' EXIT
run_zbinst "$stage" "" "" "N" ""
expect "ZENOBAR installed."
# In place in one step where the folder is new; into an existing folder file by file, ZB.BAT
# last, keeping any file already there.
[ -d "$dir" ] && rmdir "$dir" 2>/dev/null || true
if [ ! -e "$dir" ]; then
    mv "$stage/ZB" "$dir"
else
    for name in "$stage"/ZB/*; do
        [ "${name##*/}" = ZB.BAT ] || mv -n "$name" "$dir/"
    done
    mv -n "$stage/ZB/ZB.BAT" "$dir/"
fi
echo "Installed ZENOBAR for display $display in $dir"
