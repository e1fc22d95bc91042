#!/usr/bin/env bash
# Builds the profile-reader fuzz target with the `fuzz` preset (clang, libFuzzer, ASan, UBSan) and
# runs it for SECONDS (default 60), seeded with the reference profile fixtures. Crashing inputs
# are written to build/fuzz/fuzz-artifacts/. Exits non-zero when the fuzzer finds a fault.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
cmake --preset fuzz > /dev/null
cmake --build build/fuzz --target fuzz_profile_reader
corpus="build/fuzz/corpus/profile_reader"
artifacts="build/fuzz/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
cp -n "$root"/tests/data/nrbf/fixtures/*.bin "$corpus"/ 2>/dev/null || true
exec build/fuzz/tests/fuzz_profile_reader "$corpus" -max_total_time="$seconds" -max_len=4096 \
    -rss_limit_mb=1024 -malloc_limit_mb=64 -artifact_prefix="$artifacts/" -print_final_stats=1
