#!/usr/bin/env bash
# The long kill test: every writer of the menu database and of pictures killed ROUNDS times
# (default 1000) at random moments, and ZBINST (options 1, 2 and 3, with its children) killed
# INSTALL_ROUNDS times (default 100) per option at random system calls; prints per writer how
# many kills hit it while it ran, and per ZBINST run which programs the kills came in.
#   scripts/kill_test.sh [ROUNDS [INSTALL_ROUNDS]]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j"$(nproc)" --target database_kill_test >/dev/null
ZB_KILL_ROUNDS=${1:-1000} ZB_INSTALL_KILL_ROUNDS=${2:-100} build/tests/database_kill_test
