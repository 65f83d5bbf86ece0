#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (into build-fuzz/) and runs each for SECONDS (default 60) on a copy of its seed corpus in
# fuzz/corpus/NAME/. FUZZ_RUNS=N runs each for N executions instead; FUZZ_TARGETS="a b" picks
# targets; FUZZ_PARALLEL=N runs N targets at once (default 1). A crash stops with the input
# left in build-fuzz/findings/NAME/. Figures (executions, coverage) go to build-fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi
scripts/deps.sh

flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -g -O1"
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=None -DZB_FUZZ=ON -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_CXX_FLAGS="$flags" >/dev/null
# Every target of fuzz/, and the graphics library's own.
targets=${FUZZ_TARGETS:-"$(sed -n 's/^zb_add_fuzzer(\([a-z_]*\).*/\1/p' fuzz/CMakeLists.txt | tr '\n' ' ')graph_fuzz"}
cmake --build build-fuzz -j"${FUZZ_JOBS:-8}" --target $targets

mkdir -p build-fuzz/logs build-fuzz/findings
run_one() {
  local name=$1 exe
  exe=build-fuzz/fuzz/$name
  [ -x "$exe" ] || exe=build-fuzz/bench/$name
  local work=$PWD/build-fuzz/corpus/$name
  mkdir -p "$work" "build-fuzz/findings/$name"
  [ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  local limit=(-max_total_time="$seconds")
  [ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
  local max_len=2048
  [ "$name" = picture_fuzz ] && max_len=4400  # the largest picture, the VGA logo, and its kind
  if nice -n 10 "$exe" "${limit[@]}" -max_len=$max_len -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$PWD/build-fuzz/findings/$name/" "$work" >"build-fuzz/logs/$name.log" 2>&1; then
    echo "$name: $(grep -E '^stat::number_of_executed_units' "build-fuzz/logs/$name.log" | awk '{print $2}') executions, $(grep -oE 'cov: [0-9]+' "build-fuzz/logs/$name.log" | tail -1), no findings"
  else
    echo "$name: FAILED, see build-fuzz/logs/$name.log and build-fuzz/findings/$name/"
    return 1
  fi
}
export -f run_one
export seconds FUZZ_RUNS
status=0
printf '%s\n' $targets | xargs -P "${FUZZ_PARALLEL:-1}" -I{} bash -c 'run_one {}' || status=1
exit $status
