#!/usr/bin/env bash
# Sets everything up, then builds and runs every test twice: in the sanitizer build
# (AddressSanitizer + UndefinedBehaviorSanitizer) and in the release configuration
# users run (RelWithDebInfo). A fault one build hides, the other finds.
#
# The release build compiles at the lowest priority while the sanitizer build's
# tests run: many of those cases wait on media played in real time, and the
# build takes only the processor time they leave idle.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

jobs=$(nproc)
fixtures="$root/build-fixtures"   # generated media, made once for both builds
asan="$root/build-asan"
rel="$root/build-rel"
rel_log="$rel/build.log"
started=$SECONDS

# Line tables are enough for the sanitizers' reports and for backtraces, and
# cost a fraction of full debug information to compile and link.
configure() {
  local build=$1; shift
  echo "test: configuring $build"
  cmake -S "$root" -B "$build" -G Ninja -DMARIVEL_WERROR=ON -DMARIVEL_FIXTURE_DIR="$fixtures" "$@"
}

run_tests() {
  local build=$1
  local began=$SECONDS
  (cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300)
  echo "test: $build passed in $((SECONDS - began)) s"
}

configure "$asan" -DCMAKE_BUILD_TYPE=Debug -DMARIVEL_SANITIZE=ON -DMARIVEL_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
# Benchmarks measure the release build only; the sanitizer build leaves them out.
configure "$rel" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARIVEL_SANITIZE=OFF -DMARIVEL_BENCHMARKS=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

began=$SECONDS
cmake --build "$asan" -j "$jobs"
echo "test: $asan built in $((SECONDS - began)) s"

began=$SECONDS
setsid nice -n 19 cmake --build "$rel" -j "$jobs" >"$rel_log" 2>&1 &
rel_build=$!
# A failing sanitizer run ends the script: the release build (its own process
# group) goes with it.
trap 'kill -- -$rel_build 2>/dev/null || true' EXIT

source "$root/scripts/sanitizer_env.sh"
run_tests "$asan"

if ! wait "$rel_build"; then
  tail -n 200 "$rel_log"
  echo "test: $rel failed to build (whole output in $rel_log)"
  exit 1
fi
trap - EXIT
echo "test: $rel built $((SECONDS - began)) s after its build started (beside the sanitizer tests)"
run_tests "$rel"
echo "test: both builds passed in $((SECONDS - started)) s"
