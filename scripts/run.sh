#!/usr/bin/env bash
# Builds the suite and starts it on its default installation, through the launcher that
# `cmake --install` installs as zenobar (build/bin/zenobar runs the build itself). One line a
# stage; a stage that fails shows all it said.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
stage() {
  local name=$1
  shift
  printf '%s... ' "$name"
  if "$@" >"$log" 2>&1; then
    echo done
  else
    echo failed
    cat "$log"
    exit 1
  fi
}
stage "Packages" scripts/deps.sh
stage "Configuring" cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "Building" cmake --build build -j"$(nproc)"
if [ ! -x build/bin/zb_c ]; then
  echo "Built into build/bin; the shell is not built yet, so there is nothing to start."
  exit 0
fi
if [ -z "${ZB_VIDEO:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built into build/bin; there is no display (DISPLAY or WAYLAND_DISPLAY) to open the menu on."
  exit 0
fi
echo "Starting the menu (build/bin/zenobar)"
exec build/bin/zenobar
