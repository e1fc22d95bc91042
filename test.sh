#!/usr/bin/env bash
# Sets up what the tests need (Debian packages), builds everything with address and
# undefined-behaviour sanitizers (the `asan` preset) and runs every test with CTest, headless.
# Then builds the game for the browser and tests it there (tests/web/run.sh), then builds and tests
# everything once more with clang (the `clang` preset, warnings are errors),
# so the code stays clean for both compilers, and, when the fuzz targets exist, runs them for 105
# seconds in all. Skipped tests are listed with their reasons; the last line sums up every run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

source scripts/packages.sh
ensure_packages "${TEST_PACKAGES[@]}"
# Compiled objects are kept between runs (outside the tree, keyed by what ccache hashes), so a run
# after a small change rebuilds only what changed, whichever folder the clone is in.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/okey101/ccache}" CCACHE_BASEDIR="$PWD"
  export CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-15G}"
fi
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
python3 scripts/skip_reasons.py build/asan "$log"

# "N% tests passed, F tests failed out of T" of a CTest run: prints "F T", or nothing.
counts() { sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\? failed out of \([0-9]*\).*/\1 \2/p' "$1" | tail -n 1; }
read -r failed total < <(counts "$log" || true) || true
failed=${failed:-0} total=${total:-0}
((total > 0)) || { echo "No test ran in the sanitizer build"; status=1; }

# The web build (Emscripten) and its tests in Chromium: one step of its own, see tests/web/run.sh.
echo "Building and testing the web build"
web_start=$SECONDS
web_log="$(mktemp)"
trap 'rm -rf "$XDG_DATA_HOME" "$log" "$web_log"' EXIT
set +e
bash tests/web/run.sh build/asan/okey101 2>&1 | tee "$web_log"
web_status=${PIPESTATUS[0]}
set -e
((web_status == 0)) || status=1
# Its "N passed, M failed" counts in the closing line.
read -r web_passed web_failed < <(sed -n 's/^web: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$web_log" | tail -n 1) || true
failed=$((failed + ${web_failed:-0})) total=$((total + ${web_passed:-0} + ${web_failed:-0}))
echo "web step: $((SECONDS - web_start)) s"

echo "Building and testing with clang"
clang_log="$(mktemp)"
trap 'rm -rf "$XDG_DATA_HOME" "$log" "$web_log" "$clang_log"' EXIT
cmake --preset clang >/dev/null
set +e
cmake --build --preset clang && ctest --test-dir build/clang --output-on-failure -j "$(nproc)" >"$clang_log" 2>&1
clang_status=$?
set -e
# Only the summary, what was skipped and why, and what failed; the whole output is the sanitizer
# run's above.
grep -E "tests passed|tests failed|\((Failed|Timeout|SEGFAULT|Subprocess aborted)\)" "$clang_log" || true
clang_skipped=$(grep -cE "^\s*[0-9]+ - .* \((Skipped|Not Run|Disabled)\)\s*$" "$clang_log" || true)
echo "clang: ${clang_skipped:-0} tests skipped"
python3 scripts/skip_reasons.py build/clang "$clang_log"
((clang_status == 0)) || { tail -n 60 "$clang_log"; status=1; }
read -r clang_failed clang_total < <(counts "$clang_log" || true) || true
failed=$((failed + ${clang_failed:-0})) total=$((total + ${clang_total:-0}))
notes="sanitizer, web and clang runs"
if ((clang_status != 0 && ${clang_total:-0} == 0)); then  # the clang build failed: one failure
  failed=$((failed + 1)) total=$((total + 1))
  notes="$notes; the clang build failed"
fi

if [[ -f tests/fuzz/run.sh ]]; then
  echo "Fuzzing for 105 seconds"
  # The fuzzing counts as one test in the closing line.
  total=$((total + 1))
  fuzz_start="$(mktemp)"
  trap 'rm -rf "$XDG_DATA_HOME" "$log" "$web_log" "$clang_log" "$fuzz_start"' EXIT
  if bash tests/fuzz/run.sh 105; then
    echo "Fuzzing: no fault found"
    notes="$notes, fuzzing"
  else
    if [[ -n $(find build/fuzz/fuzz-artifacts -type f -newer "$fuzz_start" 2>/dev/null | head -n 1) ]]; then
      echo "Fuzzing: a fault was found (inputs in build/fuzz/fuzz-artifacts/)"
      notes="$notes, fuzzing found a fault"
    else
      echo "Fuzzing: did not run to the end (see above)"
      notes="$notes, fuzzing did not run"
    fi
    failed=$((failed + 1)) status=1
  fi
fi
# A run that failed without a failing test to count (ctest could not run, say) is not 100%.
if ((status != 0 && failed == 0)); then
  failed=1
  ((total > 0)) || total=1
fi
# The closing line sums up the whole run in CTest's words (CI reads it); the percentage is rounded
# down, so that only a run without failures says 100%.
percent=0
((total == 0)) || percent=$(((total - failed) * 100 / total))
echo "${percent}% tests passed, ${failed} tests failed out of ${total} (${notes})"
exit "$status"
