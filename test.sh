#!/usr/bin/env bash
# Sets up what the tests need (Debian packages), builds everything with address and
# undefined-behaviour sanitizers (the `asan` preset) and runs every test with CTest, headless.
# Then builds the game for the browser and tests it there (tests/web/run.sh), then builds and tests
# everything once more with clang (the `clang` preset, warnings are errors),
# so the code stays clean for both compilers, and, when the fuzz targets exist, runs them for 105
# seconds in all.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

source scripts/packages.sh
ensure_packages "${TEST_PACKAGES[@]}"
cmake --preset asan >/dev/null
cmake --build --preset asan

# No display, no sound card, no user profile: tests run the same everywhere.
export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
XDG_DATA_HOME="$(mktemp -d)"
export XDG_DATA_HOME
log="$(mktemp)"
trap 'rm -rf "$XDG_DATA_HOME" "$log"' EXIT

set +e
ctest --test-dir build/asan --output-on-failure -j "$(nproc)" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e

# The web build (Emscripten) and its tests in Chromium: one step of its own, see tests/web/run.sh.
echo "Building and testing the web build"
web_start=$SECONDS
bash tests/web/run.sh build/asan/okey101 || status=1
echo "web step: $((SECONDS - web_start)) s"

echo "Building and testing with clang"
clang_log="$(mktemp)"
cmake --preset clang >/dev/null
set +e
cmake --build --preset clang && ctest --test-dir build/clang --output-on-failure -j "$(nproc)" >"$clang_log" 2>&1
clang_status=$?
set -e
# Only the summary and what failed; the whole output is the sanitizer run's above.
grep -E "tests passed|tests failed|\((Failed|Timeout|SEGFAULT|Subprocess aborted)\)" "$clang_log" || true
((clang_status == 0)) || { tail -n 60 "$clang_log"; status=1; }
rm -f "$clang_log"

if [[ -f tests/fuzz/run.sh ]]; then
  echo "Fuzzing for 105 seconds"
  bash tests/fuzz/run.sh 105 || status=1
  # The run closes with the sanitizer run's test summary.
  grep -E "tests passed|tests failed" "$log" | tail -n 1
fi
exit "$status"
