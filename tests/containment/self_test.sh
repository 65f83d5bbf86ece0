#!/usr/bin/env bash
# The containment check finds each kind of forbidden call in program code, and lets test code
# and comments be.
set -u
check=$(dirname "$0")/check.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
for line in '#include <SDL2/SDL.h>' '#include <X11/Xlib.h>' '#include <alsa/asoundlib.h>' \
            '#include <wayland-client.h>' '#include <xkbcommon/xkbcommon.h>' '#include <libdecor.h>' 'FILE* f = fopen("x", "r");' 'auto t = std::time(nullptr);' \
            'const char* v = getenv("HOME");' 'system("ls");' 'exit(3);' 'std::ifstream in("x");'; do
  rm -rf "$tmp/tree"; mkdir -p "$tmp/tree/common"
  printf '%s\n' "$line" > "$tmp/tree/common/bad.cpp"
  if "$check" "$tmp/tree" >/dev/null; then echo "not caught: $line"; fail=1; fi
done
rm -rf "$tmp/tree"; mkdir -p "$tmp/tree/common" "$tmp/tree/platform/dos" "$tmp/tree/platform/console/window/wayland"
printf '%s\n' 'int x;' > "$tmp/tree/common/ok.cpp"
printf '%s\n' '#include <wayland-client.h>' > "$tmp/tree/platform/dos/bad.cpp"
if "$check" "$tmp/tree" >/dev/null; then echo "not caught: a display header in platform/dos"; fail=1; fi
rm "$tmp/tree/platform/dos/bad.cpp"
printf '%s\n' '#include <wayland-client.h>' > "$tmp/tree/platform/console/window/wayland/ok.cpp"
if ! "$check" "$tmp/tree" >/dev/null; then echo "false alarm: the window host"; fail=1; fi
rm -rf "$tmp/tree"; mkdir -p "$tmp/tree/shell/tests"
printf '%s\n' 'const char* v = getenv("HOME");' > "$tmp/tree/shell/tests/x_test.cpp"
printf '%s\n' '// exit(3) only in a comment' 'dos::halt(3);' > "$tmp/tree/shell/main.cpp"
if ! "$check" "$tmp/tree"; then echo "false alarm"; fail=1; fi
exit $fail
