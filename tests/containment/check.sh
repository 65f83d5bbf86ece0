#!/usr/bin/env bash
# The layers stay apart and the tree speaks of the system in its own terms:
# - outside platform/ no code includes a window, sound or host system library or calls the host
#   directly for files, time, environment, commands or process exit (test code is exempt);
# - no file of platform/ includes one of a program folder (the arrow runs one way, down);
# - no source or doc file cites a numbered part of a design document (the word and a number);
# - every quirk the code names is an entry of docs/QUIRKS.md;
# - every test's name begins with its program's prefix (ctest -R '^Editor\.').
# Usage: check.sh [TOP]   (TOP: the source tree, by default the one this script is in)
set -u
top=${1:-$(dirname "$0")/../..}
cd "$top" || exit 2
status=0
programs=(common shell tools editor install check disk desktop)

# grep's hits in `files` that are not in a // comment, under the heading `message`.
report() {  # pattern, message
  local hits
  [ ${#files[@]} -gt 0 ] || return 0
  hits=$(grep -H -n -E "$1" "${files[@]}" | grep -v -E '^[^:]+:[0-9]+:\s*//' || true)
  if [ -n "$hits" ]; then
    echo "$2:"
    echo "$hits"
    status=1
  fi
}
# The C++ files under the given folders (those present), test code left out.
code_in() {
  local dirs=() d
  for d in "$@"; do [ -d "$d" ] && dirs+=("$d"); done
  [ ${#dirs[@]} -gt 0 ] || return 0
  find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) \
      -not -path '*/tests/*' -not -path '*/test/*' -not -name '*_test.cpp' | sort
}

# The launcher (desktop/launcher) is a host program like the window host: it starts the DOS
# machine's session from the host and is the one program of desktop/ that calls the host.
mapfile -t files < <(code_in "${programs[@]}" | grep -v '^desktop/launcher/')
host_headers='unistd|fcntl|dirent|poll|signal|termios|spawn|dlfcn|pthread|pwd|glob|sys/[a-z_/]+'
display_headers='SDL|X11/|alsa/|wayland-|xkbcommon/|libdecor'
report "#\\s*include\\s*[<\"]($display_headers)" "window or sound library header outside platform/console/window"
report "#\\s*include\\s*<(($host_headers)\\.h|filesystem|csignal|thread)>" "host system header outside platform/"
report '\bstd::filesystem\b|\bstd::thread\b' "host file or thread library outside platform/"
report '\b(std::)?fopen\s*\(|\bfreopen\s*\(|\bstd::(i|o)?fstream\b' "host file call outside platform/"
report '(^|[^A-Za-z0-9_:.>])::(open|openat|creat|read|write|close|unlink|rename|mkdir|rmdir|stat|lstat|opendir|readdir|access|chdir|getcwd|truncate|ftruncate|lseek)\s*\(' \
    "host file call outside platform/"
report '(^|[^A-Za-z0-9_:.>])(open|openat|creat|unlink|mkdir|rmdir|opendir|chdir|getcwd)\s*\(' "host file call outside platform/"
report '\bstd::time\s*\(|[^:_a-zA-Z]time\s*\(\s*(nullptr|NULL|0)\s*\)|\bgettimeofday\s*\(|\bclock_gettime\s*\(|std::chrono::(system|steady)_clock' "host clock call outside platform/"
report '\b(std::)?getenv\s*\(|\bsetenv\s*\(|\bputenv\s*\(' "host environment call outside platform/"
report '\b(std::)?system\s*\(|\bpopen\s*\(|\bexecv[pe]*\s*\(|\bfork\s*\(' "host command call outside platform/"
report '\b(std::)?_?[eE]xit\s*\(|\bstd::quick_exit\s*\(|\babort\s*\(' "process exit outside the run-time error path (use dos::halt)"

# Within the platform, only the window host talks to the display and the sound card.
files=()
[ -d platform ] && mapfile -t files < <(find platform -type f \( -name '*.cpp' -o -name '*.h' \) \
                                        -not -path 'platform/console/window/*' -not -path '*/tests/*' | sort)
report "#\\s*include\\s*[<\"]($display_headers)" "window or sound library header in platform/ outside platform/console/window"

# platform/ knows no program: no include of a program folder, tests included.
files=()
[ -d platform ] && mapfile -t files < <(find platform -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
program_pattern=$(IFS='|'; echo "${programs[*]}")
report "#\\s*include\\s*[<\"]($program_pattern)/" "platform/ includes a program folder"

# Every test is made through zb_add_test or zb_add_script_test (the top CMakeLists.txt), so that
# its name carries the prefix of the program it tests.
files=()
mapfile -t files < <(find . \( -name .git -o -name 'build' -o -name 'build-*' \) -prune -o -type f \
                     \( -name CMakeLists.txt -o -name '*.cmake' \) -not -path ./CMakeLists.txt -print | sort)
report '^\s*(add_test|gtest_discover_tests|gtest_add_tests)\s*\(' \
    "a test made without its program's prefix (use zb_add_test or zb_add_script_test)"

# Every text file of the tree (not the build's, not git's): no numbered part of a design text.
mapfile -t files < <(find . \( -name .git -o -name 'build' -o -name 'build-*' \) -prune -o -type f -print |
                     sort | xargs -r grep -I -l '' 2>/dev/null)
hits=$([ ${#files[@]} -gt 0 ] && grep -H -n -E '\bP[a]rts?[ ]+[0-9]' "${files[@]}" || true)
if [ -n "$hits" ]; then
  echo "a numbered part of a design text cited (speak of the system in its own terms):"
  echo "$hits"
  status=1
fi
# Every entry of docs/QUIRKS.md has a short name ("- **NAME**: ..."), no two the same, and each
# quirk the code cites as "(quirk NAME)" is one of them.
if [ -f docs/QUIRKS.md ]; then
  names=$(sed -n 's/^- \*\*\([a-z0-9-]*\)\*\*:.*/\1/p' docs/QUIRKS.md | sort)
  unnamed=$(grep -n '^- ' docs/QUIRKS.md | grep -v -E '^[0-9]+:- \*\*[a-z0-9-]+\*\*: ' || true)
  if [ -n "$unnamed" ]; then
    echo "entries of docs/QUIRKS.md without a short name (- **name**: ...):"
    echo "$unnamed"
    status=1
  fi
  twice=$(uniq -d <<<"$names")
  if [ -n "$twice" ]; then
    echo "quirk names given twice in docs/QUIRKS.md:"
    echo "$twice"
    status=1
  fi
  mapfile -t files < <(find . \( -name .git -o -name 'build' -o -name 'build-*' -o -name docs \) -prune -o \
                       -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.in' -o -name '*.txt' \) -print | sort)
  if [ ${#files[@]} -gt 0 ]; then
    while IFS= read -r hit; do
      name=${hit##*(quirk }
      name=${name%%)*}
      if ! grep -qx -F "$name" <<<"$names"; then
        echo "a quirk cited that docs/QUIRKS.md does not name: $hit"
        status=1
      fi
    done < <(grep -H -n -o -E '\(quirk [a-z0-9-]+\)' "${files[@]}" || true)
  fi
fi
exit $status
