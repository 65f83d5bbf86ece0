#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libgtest-dev libx11-dev libxext-dev libxi-dev
          libasound2-dev libpng-dev libzip-dev zlib1g-dev
          hershey-fonts-data xvfb xauth xdotool libxtst-dev clang-format
          scdoc desktop-file-utils appstream man-db dpkg-dev file libglib2.0-dev librsvg2-dev
          openbox xterm x11-utils procps lintian
          libwayland-dev wayland-protocols libxkbcommon-dev libdecor-0-dev weston sway grim wtype)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi
