#!/usr/bin/env bash
# Builds the libFuzzer targets with the `fuzz` preset (clang, libFuzzer, ASan, UBSan) and runs each
# in turn, sharing SECONDS (default 75) equally, at least 5 seconds each:
#   profile_reader   stored profiles (seeded with the reference fixtures)
#   legacy_document  the earlier app's player file (seeds/legacy_document)
#   profile_json     the tool's profile JSON (seeds/profile_json)
#   language_file    the language files (the shipped ones)
#   config_assets    the configuration assets (the shipped ones, one per selector byte)
#   game_document    the saved game in progress (seeds/game_document)
#   play_recording   a play recording (seeds/play_recording)
# Crashing inputs are written to build/fuzz/fuzz-artifacts/. Exits non-zero when a fuzzer finds
# a fault.
set -euo pipefail
seconds="${1:-75}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
targets=(profile_reader legacy_document profile_json language_file config_assets game_document play_recording)
cmake --preset fuzz > /dev/null
cmake --build build/fuzz --target "${targets[@]/#/fuzz_}"

each=$((seconds / ${#targets[@]}))
((each >= 5)) || each=5
artifacts="build/fuzz/fuzz-artifacts"
mkdir -p "$artifacts"

seed() {  # seed TARGET: fills the target's corpus folder with its seeds
  local corpus="build/fuzz/corpus/$1" f i
  mkdir -p "$corpus"
  case "$1" in
    profile_reader) cp -n tests/data/nrbf/fixtures/*.bin "$corpus"/ 2>/dev/null || true ;;
    legacy_document | profile_json | game_document | play_recording) cp -n "tests/fuzz/seeds/$1"/* "$corpus"/ ;;
    language_file) cp -n assets/Localization/*.json "$corpus"/ ;;
    config_assets)
      # The selector byte picks the asset: 0 game, 1 tile, 2 board, 3 AI, 4 table.
      i=0
      for f in Game Tile Board AI Table; do
        { printf "\\x0$i"; cat "assets/config/${f}Configuration.json"; } > "$corpus/$f.json"
        i=$((i + 1))
      done
      ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  seed "$t"
  echo "fuzz_$t: $each seconds"
  build/fuzz/tests/"fuzz_$t" "build/fuzz/corpus/$t" -max_total_time="$each" -max_len=8192 \
    -rss_limit_mb=1024 -malloc_limit_mb=64 -artifact_prefix="$artifacts/$t-" -print_final_stats=1 \
    2> "build/fuzz/$t.log" || { status=1; tail -n 40 "build/fuzz/$t.log"; }
  grep -E "^stat::number_of_executed_units|^Done" "build/fuzz/$t.log" || true
done
exit "$status"
