#!/usr/bin/env bash
# Builds the suite and starts it on its default installation.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [ ! -x build/bin/zb_c ]; then
  echo "Built into build/bin; the shell is not built yet, so there is nothing to start."
  exit 0
fi
