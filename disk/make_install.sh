#!/usr/bin/env bash
# make_install.sh TARGET [G|H|E|V]
#
# Builds the default ZENOBAR installation in TARGET/ZB, where TARGET is the host folder of drive
# C (ZB_DRIVE_C), for one display (default E), from the programs in BUILD/bin and the
# distribution disk in BUILD/disk (BUILD is $ZB_BUILD_DIR, else build/ of this source tree);
# ZB_BIN_DIR and ZB_DISK_DIR name the two folders apart (an installed suite's bin/ and
# share/zenobar/disk).
#
# The menu database is made the way the shell makes it: ZB.BAT, ZB.USR, ZB.CMD, ZBFREE.DAT and
# the root page hold the logo editor (batch icon 01) as the installer writes it; every other
# icon is entered by ZBADD from ZB.TMP, its exit code being the new icon's code: a sub-menu of
# host programs (terminal, file manager, text editor), the menu checker and Quit.
#
# When TARGET/ZB holds an installation (its ZB.BAT), only the program copies and the help text
# are refreshed and pictures it lacks are added: the user's menu database and pictures are
# never overwritten. The display then defaults to the one its ZB.BAT starts.
set -euo pipefail

# The programs run here get a DOS state of their own: drive C is the installation's, and
# nothing handed down from a parent program (drives, current directories, DOS variables, an
# argument text) reaches them.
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
bin=${ZB_BIN_DIR:-$build/bin}
disk=${ZB_DISK_DIR:-$build/disk}
[ -d "$bin" ] && [ -f "$disk/ZBHELP.DAT" ] || die "no built programs in $bin and disk in $disk (build first)"

# Programs under their DOS names; the command processor also beside them as COMSPEC.
required=(zb_c:ZB_C.EXE zb_g:ZB_G.EXE zb_h:ZB_H.EXE zbadd:ZBADD.EXE zbdel:ZBDEL.EXE
          chkzb:CHKZB.EXE zbhidden:ZBHIDDEN.EXE zbcmd:ZBCMD.EXE zbedit:ZBEDIT.EXE)
database=(ZB.BAT ZB.USR ZB.CMD ZBFREE.DAT ZB01.DAT)

# The host entry of a DOS name in a folder, whatever its case (DOS names are case-insensitive),
# or the upper-case name when there is none.
entry() {
    local found
    found=$(find "$1" -maxdepth 1 -iname "$2" -print -quit 2>/dev/null || true)
    echo "${found:-$1/$2}"
}

# DOS text: every argument one line, ended by CR LF.
dos_lines() {
    local file=$1
    shift
    : >"$file"
    local line
    for line in "$@"; do printf '%s\r\n' "$line" >>"$file"; done
}

# Puts a copy of a file in place in one step, so a running program is never half-overwritten.
put() {
    local from=$1 to=$2 mode=$3
    install -m "$mode" "$from" "$to.new$$"
    mv -f "$to.new$$" "$to"
}

refresh_programs() {
    local dir=$1 pair
    for pair in "${required[@]}"; do
        [ -x "$bin/${pair%%:*}" ] || die "$bin/${pair%%:*} is not built"
        put "$bin/${pair%%:*}" "$(entry "$dir" "${pair#*:}")" 755
    done
    put "$disk/ZBHELP.DAT" "$(entry "$dir" ZBHELP.DAT)" 644
}

# The display's standard pictures, pointer and logo, where the installation has none.
add_missing_pictures() {
    local dir=$1 ext name
    for ext in APP SUB CUR LGO; do
        name="ZB_$display.$ext"
        [ -e "$(entry "$dir" "$name")" ] || put "$disk/$name" "$dir/$name" 644
    done
}

# ZBADD as the shell runs it: ZB.TMP holds the command lines (none for a sub-menu), the
# installation directory is current; prints the new code in hex.
zbadd() {
    local type=$1 code
    shift
    [ "${type:0:1}" = S ] || dos_lines "$zb/ZB.TMP" "$@"
    set +e
    (cd "$zb" && ZB_DRIVE_C="$stage" ZB_VIDEO=headless "$bin/zbadd" "$type" >/dev/null)
    code=$?
    set -e
    [ "$code" -ge 1 ] && [ "$code" -le 254 ] || die "ZBADD $type added no icon (exit code $code)"
    printf '%02X' "$code"
}

# One page position: the icon entry and its three label lines.
icon() { page+=("$1" "$2" "$3" "$4"); }

install_new() {
    local shell_line
    case $display in
        G) shell_line="zb_g G" ;;
        H) shell_line="zb_h H" ;;
        E) shell_line="zb_c E" ;;
        V) shell_line="zb_c V" ;;
    esac
    stage=$(mktemp -d "$target/.zb-install.XXXXXX")
    trap 'rm -rf "$stage"' EXIT
    zb=$stage/ZB
    mkdir "$zb"

    # What the installer writes and copies: the batch loop with the logo editor's section,
    # its command lines, no resident icons, and the slot table with batch code 01 and the root
    # page in use.
    dos_lines "$zb/ZB.BAT" ":top" "echo off" "cls" "C:" "cd \\ZB" "$shell_line" \
        "if errorlevel 255 goto ZBFF" "if errorlevel 1 goto ZB01" "goto ZBFF" \
        ":ZB01" "cd \\ZB" "zbedit $display" "goto top" ":ZBFF" "cd \\"
    dos_lines "$zb/ZB.USR" ":B01" "cd \\ZB" "zbedit $display" ":"
    dos_lines "$zb/ZB.CMD" ":"
    local free
    free=$(printf '%0253d' 0)
    dos_lines "$zb/ZBFREE.DAT" "0$free" "X$free" "X$free"

    # The root page: settings (analog clock, labels on, colour scheme 1, no screen blanking,
    # normal mouse speed) and version 2.3, then the icons, each with its one-key letter.
    local programs check quit terminal files editor
    programs=$(zbadd S01)
    check=$(zbadd B chkzb pause)
    quit=$(zbadd R quit)
    page=("AT100N230")
    icon "S${programs}SP" "Programs" "" ""
    icon "B01S" "Logo" "editor" ""
    icon "B${check}SC" "Check" "menus" ""
    icon "R${quit}SQ" "Quit" "ZENOBAR" ""
    dos_lines "$zb/ZB01.DAT" "${page[@]}"

    # The host programs' sub-menu: ZBADD wrote its page with the way back at position 1. The
    # programs start in the user's home folder, through the host's shell.
    terminal=$(zbadd R 'sh -c "cd; exec x-terminal-emulator"')
    files=$(zbadd R 'sh -c "cd; exec xdg-open ."')
    editor=$(zbadd R 'sh -c "cd; exec x-terminal-emulator -e nano"')
    local subpage
    subpage=$zb/ZB$programs.DAT
    page=()
    icon "R${terminal}ST" "Terminal" "" ""
    icon "R${files}SF" "Files" "" ""
    icon "R${editor}SE" "Text" "editor" ""
    printf '%s\r\n' "${page[@]}" >>"$subpage"
    rm -f "$zb/ZB.TMP"

    refresh_programs "$zb"
    add_missing_pictures "$zb"

    # The checker must find the database sound before it goes in place.
    local verdict
    verdict=$(cd "$zb" && ZB_DRIVE_C="$stage" ZB_VIDEO=headless "$bin/chkzb" </dev/null)
    grep -q "No errors found." <<<"$verdict" || die "CHKZB found errors in the new installation:
$verdict"

    # In place in one step where the folder is new; into an existing folder file by file,
    # ZB.BAT last, keeping any file already there.
    local dest=$target/ZB name
    [ -d "$dest" ] && rmdir "$dest" 2>/dev/null || true
    if [ ! -e "$dest" ]; then
        mv "$zb" "$dest"
    else
        for name in "$zb"/*; do
            [ "${name##*/}" = ZB.BAT ] || mv -n "$name" "$dest/"
        done
        mv -n "$zb/ZB.BAT" "$dest/"
    fi
    echo "Installed ZENOBAR for display $display in $dest"
}

dir=$target/ZB
bat=$(entry "$dir" ZB.BAT)
if [ -f "$bat" ]; then
    # The display its ZB.BAT starts ("zb_c E"), unless one was given.
    display=${2:-$(tr -d '\r' <"$bat" | sed -n 's/^zb_[cgh] \([GHEV]\)$/\1/Ip' | head -n 1)}
    display=$(printf '%s' "${display:-E}" | tr '[:lower:]' '[:upper:]')
    case $display in G | H | E | V) ;; *) die "display must be G, H, E or V" ;; esac
    refresh_programs "$dir"
    add_missing_pictures "$dir"
    exit 0
fi
for name in "${database[@]}"; do
    [ ! -e "$(entry "$dir" "$name")" ] ||
        die "$dir holds menu files but no ZB.BAT; it is left as it is"
done
display=$(printf '%s' "${2:-E}" | tr '[:lower:]' '[:upper:]')
case $display in G | H | E | V) ;; *) die "display must be G, H, E or V" ;; esac
install_new
