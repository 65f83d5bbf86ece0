#!/usr/bin/env bash
# The long kill test: every writer of the menu database and of pictures killed ROUNDS times
# (default 1000) at random moments; prints per writer how many kills hit it while it ran.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j"$(nproc)" --target database_kill_test >/dev/null
ZB_KILL_ROUNDS=${1:-1000} build/tests/database_kill_test
