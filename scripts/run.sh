#!/usr/bin/env bash
# Builds the suite and starts it on its default installation.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [ ! -x build/bin/zb_c ]; then
  echo "Built into build/bin; the shell is not built yet, so there is nothing to start."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built into build/bin; there is no display (DISPLAY or WAYLAND_DISPLAY) to open the menu on."
  exit 0
fi
# Drive C is the user's data folder; its ZB folder is created once, and its program copies are
# refreshed from this build on every start.
drive_c=${XDG_DATA_HOME:-$HOME/.local/share}/zenobar
build=$PWD/build
ZB_BUILD_DIR="$build" disk/make_install.sh "$drive_c" >/dev/null
cd "$drive_c/ZB"
# ZB.BAT ends with the shell's 255 when the menu was left (0 when it refused its display
# letter); both are an ordinary end of the menu.
status=0
ZB_DRIVE_C="$drive_c" "$build/bin/zbcmd" ZB.BAT || status=$?
[ "$status" -eq 255 ] && status=0
exit "$status"
