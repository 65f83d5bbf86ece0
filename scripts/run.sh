#!/usr/bin/env bash
# Builds the suite and starts it on its default installation, through the launcher that
# `cmake --install` installs as zenobar (build/bin/zenobar runs the build itself).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [ ! -x build/bin/zb_c ]; then
  echo "Built into build/bin; the shell is not built yet, so there is nothing to start."
  exit 0
fi
if [ -z "${ZB_VIDEO:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built into build/bin; there is no display (DISPLAY or WAYLAND_DISPLAY) to open the menu on."
  exit 0
fi
exec build/bin/zenobar
