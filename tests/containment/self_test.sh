#!/usr/bin/env bash
# The containment check on a copy of the tree: the copy as it is passes; each planted fault,
# tried once on its own, fails it and is named; test code and comments are let be.
# Usage: self_test.sh [TOP]
set -u
check=$(cd "$(dirname "$0")" && pwd)/check.sh
top=${1:-$(dirname "$0")/../..}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tree=$tmp/tree
mkdir -p "$tree"
tar -C "$top" --exclude=./.git --exclude=./build --exclude='./build-*' -cf - . | tar -C "$tree" -xf - ||
    { echo "cannot copy $top"; exit 2; }
fail=0
if ! "$check" "$tree" >"$tmp/out"; then
    echo "the tree itself does not pass:"; cat "$tmp/out"; fail=1
fi

# Plants `line` into the copy's file `file` (a new file), runs the check and takes it out again.
plant() {  # file, line
    local file=$1 line=$2
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "$line" >"$tree/$file"
    if "$check" "$tree" >"$tmp/out"; then
        echo "not caught in $file: $line"; fail=1
    elif ! grep -q -F "$file:1:" "$tmp/out"; then
        echo "caught, but $file not named: $line"; cat "$tmp/out"; fail=1
    fi
    rm -f "$tree/$file"
}
# A numbered part and a quirk's citation, written so that this file carries neither itself.
part="Par""t"
quirk="(quir""k"
while IFS='|' read -r file line; do
    plant "$file" "$line"
done <<EOF
common/bad.cpp|#include <SDL2/SDL.h>
common/bad.cpp|#include <X11/Xlib.h>
common/bad.cpp|#include <alsa/asoundlib.h>
common/bad.cpp|#include <wayland-client.h>
shell/bad.cpp|#include <xkbcommon/xkbcommon.h>
editor/bad.cpp|#include <libdecor.h>
platform/dos/bad.cpp|#include <wayland-client.h>
platform/console/bad.cpp|#include <xkbcommon/xkbcommon.h>
common/bad.cpp|FILE* f = fopen("x", "r");
common/bad.cpp|auto t = std::time(nullptr);
common/bad.cpp|const char* v = getenv("HOME");
common/bad.cpp|system("ls");
common/bad.cpp|exit(3);
common/bad.cpp|std::ifstream in("x");
shell/bad.cpp|int fd = ::open("ZB01.DAT", O_RDONLY);
editor/bad.cpp|if (::read(fd, buffer, 1) < 0) return;
tools/zbadd/bad.cpp|int fd = open("ZB.BAT", 0);
install/bad.h|#include <unistd.h>
check/bad.cpp|#include <sys/stat.h>
disk/bad.cpp|#include <filesystem>
shell/bad.cpp|for (auto& e : std::filesystem::directory_iterator(".")) {}
platform/dos/bad.h|#include "shell/shell_state.h"
platform/console/bad.cpp|#include "common/page_file.h"
platform/dos/tests/bad_test.cpp|#include "editor/editor.h"
docs/bad.md|As $part 1.6 says, the page is saved.
shell/bad.cpp|// The icon's picture ($part 1.12).
tests/bad.txt|${part}s 4.1 and 4.3
shell/bad.cpp|// Kept as the system had it ($quirk no-such-quirk).
editor/tests/bare.cmake|add_test(NAME bare COMMAND true)
tools/zbpic/tests/extra.cmake|  gtest_discover_tests(zbpic_test)
EOF

# A quirk without its name, and one named twice.
for entry in '- An entry without its name.' "$(sed -n 's/^\(- \*\*[a-z0-9-]*\*\*: \).*/\1again/p' "$tree/docs/QUIRKS.md" | head -n 1)"; do
    cp "$tree/docs/QUIRKS.md" "$tmp/quirks"
    printf '%s\n' "$entry" >>"$tree/docs/QUIRKS.md"
    if "$check" "$tree" >"$tmp/out"; then echo "not caught in docs/QUIRKS.md: $entry"; fail=1; fi
    cp "$tmp/quirks" "$tree/docs/QUIRKS.md"
done

# Test code may call the host; a comment may name a call; member calls are no host calls.
mkdir -p "$tree/shell/tests"
printf '%s\n' 'const char* v = getenv("HOME");' '#include <unistd.h>' >"$tree/shell/tests/x_test.cpp"
printf '%s\n' '// exit(3) only in a comment' 'dos::halt(3);' 'dos::check(file.close());' \
    'dos::Error e = dos::open(name, file);' 'reader->read(buffer, 1, got);' \
    '// Cut as DOS cut it (quirk command-line-127).' >"$tree/shell/x.cpp"
if ! "$check" "$tree" >"$tmp/out"; then echo "false alarm:"; cat "$tmp/out"; fail=1; fi
exit $fail
