#!/usr/bin/env bash
# The platform owns the host: outside platform/ no code includes a window or sound library or
# calls the host directly for files, time, environment, commands or process exit. Test code is exempt.
set -u
top=${1:-$(dirname "$0")/../..}
cd "$top" || exit 2
dirs=()
for d in common shell tools editor install check disk; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -gt 0 ] || exit 0
files=$(find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) \
        -not -path '*/tests/*' -not -path '*/test/*' -not -name '*_test.cpp' | sort)
[ -n "$files" ] || exit 0
status=0
report() {  # pattern, message
  local hits
  hits=$(grep -H -n -E "$1" $files | grep -v -E '^[^:]+:[0-9]+:\s*//' || true)
  if [ -n "$hits" ]; then
    echo "$2:"
    echo "$hits"
    status=1
  fi
}
report '#\s*include\s*[<"](SDL|X11/|alsa/|wayland-|xkbcommon/|libdecor)' "window or sound library header outside platform/console/window"
report '\b(std::)?fopen\s*\(|\bfreopen\s*\(|\bstd::(i|o)?fstream\b' "host file call outside platform/"
report '\bstd::time\s*\(|[^:_a-zA-Z]time\s*\(\s*(nullptr|NULL|0)\s*\)|\bgettimeofday\s*\(|\bclock_gettime\s*\(|std::chrono::(system|steady)_clock' "host clock call outside platform/"
report '\b(std::)?getenv\s*\(|\bsetenv\s*\(|\bputenv\s*\(' "host environment call outside platform/"
report '\b(std::)?system\s*\(|\bpopen\s*\(|\bexecv[pe]*\s*\(|\bfork\s*\(' "host command call outside platform/"
report '\b(std::)?_?[eE]xit\s*\(|\bstd::quick_exit\s*\(|\babort\s*\(' "process exit outside the run-time error path (use dos::halt)"
# Within the platform, only the window host talks to the display and the sound card.
if [ -d platform ]; then
  hits=$(find platform -type f \( -name '*.cpp' -o -name '*.h' \) -not -path 'platform/console/window/*' \
         -not -path '*/tests/*' -print0 |
         xargs -0 -r grep -H -n -E '#\s*include\s*[<"](SDL|X11/|alsa/|wayland-|xkbcommon/|libdecor)' || true)
  if [ -n "$hits" ]; then
    echo "window or sound library header in the platform outside platform/console/window:"
    echo "$hits"
    status=1
  fi
fi
exit $status
