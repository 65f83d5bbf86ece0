#!/usr/bin/env bash
# Prints how long the shell takes from its start to the first complete frame, headless, for
# each display: the run's script asks for F10 at the first poll (which comes only after the
# whole screen is drawn) on a full page, so the figure also holds the program's end.
# Usage: bench_first_frame.sh <build dir> [runs]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/C/ZB"
{
  printf 'AT100N230\r\n'
  for p in $(seq 1 45); do
    if [ "$p" -ge 39 ] && [ "$p" -le 42 ]; then printf '0\r\n'; continue; fi
    printf 'B%02XS\r\nIcon\r\nnumber\r\n%d\r\n' "$p" "$p"
  done
} > "$work/C/ZB/ZB01.DAT"
printf 'key F10\n' > "$work/script"
for pair in zb_c:E zb_c:V zb_g:G zb_h:H; do
  program=${pair%:*}; letter=${pair#*:}
  start=$(date +%s%N)
  for _ in $(seq 1 "$runs"); do
    (cd "$work/C/ZB" && ZB_VIDEO=headless ZB_SCRIPT="$work/script" ZB_DRIVE_C="$work/C" \
       ZB_CLOCK="2024-01-08 10:00:00" "$build/bin/$program" "$letter" >/dev/null 2>&1) || true
  done
  end=$(date +%s%N)
  echo "$program $letter: $(( (end - start) / runs / 1000 )) us from start to first frame and end"
done
