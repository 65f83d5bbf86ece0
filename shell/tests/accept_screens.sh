#!/usr/bin/env bash
# After a person has looked at the new snapshots that shell_run_test left in
# <build>/tests/screens, this takes them: the PNGs into shell/tests/screens and their hashes
# into screens.txt. Usage: accept_screens.sh <build dir> NAME...
set -euo pipefail
build=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/screens"
touch "$here/screens.txt"
for name in "$@"; do
  line=$(grep -h "screen $name changed" "$build"/Testing/Temporary/LastTest.log 2>/dev/null | tail -1 |
         sed -E 's/.*new line "([^"]*)".*/\1/')
  if [ -z "$line" ]; then echo "no new line for $name (run the test through ctest first)"; exit 1; fi
  cp "$build/tests/screens/$name.png" "$here/screens/$name.png"
  grep -v "^$name " "$here/screens.txt" > "$here/screens.txt.new" || true
  echo "$line" >> "$here/screens.txt.new"
  sort -o "$here/screens.txt" "$here/screens.txt.new"
  rm "$here/screens.txt.new"
  echo "accepted $line"
done
