# The launcher tests' common ground (sourced): a temporary folder $tmp removed at the end,
# fail() and the failure count, the suite installed with `cmake --install` into $prefix
# ($suite: its lib/zenobar), and zenobar(), which runs the installed launcher with a clean
# environment of its own; extra NAME=value arguments go into it, standard output and error
# land in $tmp/out and $tmp/err.
# Usage: . launcher_lib.sh BUILD_DIR
set -u
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
finish() {
    [ "$failures" -eq 0 ] && echo "$1: all passed"
    exit $((failures > 0))
}

prefix=$tmp/prefix
suite=$prefix/lib/zenobar
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || {
    cat "$tmp/install.log"
    echo "FAIL: cmake --install"
    exit 1
}

mkdir "$tmp/t"
zenobar() {
    env -i PATH=/usr/bin:/bin TMPDIR="$tmp/t" HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" \
        XDG_CONFIG_HOME="$tmp/config" XDG_DATA_DIRS="$tmp/none" ZB_VIDEO=headless "$@" \
        "$prefix/bin/zenobar" >"$tmp/out" 2>"$tmp/err"
}
