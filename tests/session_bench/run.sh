#!/usr/bin/env bash
# The session benchmark with its peers: installs dmenu (suckless-tools) and rofi from Debian when
# they are missing (as root), builds, and runs build/bench/session_bench.
set -euo pipefail
cd "$(dirname "$0")/../.."
missing=()
command -v dmenu >/dev/null || missing+=(suckless-tools)
command -v rofi >/dev/null || missing+=(rofi)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi
cmake -S . -B build >/dev/null
cmake --build build -j8 --target session_bench >/dev/null
exec build/bench/session_bench "$@"
