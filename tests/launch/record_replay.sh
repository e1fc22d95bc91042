#!/bin/bash
# The launcher's --record and --replay: a headless computer-played game recorded without --seed
# replays headless to the same last frame and round lines, in a temporary data folder that is gone
# afterwards, leaving the player's own folder as it was; damaged recordings and options a replay
# takes from the recording are refused with exit status 2 and a message.
# Usage: record_replay.sh path/to/okey101
set -u
game="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/okey-record-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp" "$work/home"
export TMPDIR="$work/tmp"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
rounds() { sed -n 's/.*\] \(round [0-9]* of game [0-9]* settled: .*\)$/\1/p' "$1"; }

# --- Record (no --seed: the seed about to be used goes into the recording) and replay ---
"$game" --headless --scene game --autoplay --time-scale 4 --frames 3000 --data-dir "$work/home" \
    --record "$work/play.jsonl" --screenshot "$work/recorded.png" >/dev/null 2>&1 ||
    fail "the recording run exited with $?"
seed=$(sed -n 's/.*\] seed \([0-9][0-9]*\)$/\1/p' "$work/home/okey101.log" | head -n 1)
head -n 1 "$work/play.jsonl" | grep -q "\"--seed\",\"$seed\"" || fail "the header does not hold the logged seed $seed"
rounds "$work/home/okey101.log" >"$work/recorded.rounds"
[ -s "$work/recorded.rounds" ] || fail "no round was settled in the recorded play"
cp "$work/home/playerInfo.dat" "$work/profile.before"

"$game" --headless --replay "$work/play.jsonl" --screenshot "$work/replayed.png" >"$work/replay.out" 2>&1 ||
    fail "the replay exited with $?"
cmp -s "$work/recorded.png" "$work/replayed.png" || fail "the replay's last frame differs from the recording's"
rounds "$work/replay.out" >"$work/replayed.rounds"
cmp -s "$work/recorded.rounds" "$work/replayed.rounds" || fail "the replay's round lines differ"
cmp -s "$work/profile.before" "$work/home/playerInfo.dat" || fail "the replay changed the player's own profile"
[ -z "$(ls -A "$work/tmp")" ] || fail "the replay left its temporary data folder: $(ls "$work/tmp")"
# The recording's frame count is where the replay stops.
grep -q "the replay reached its last frame, 3000" "$work/replay.out" || fail "the replay did not run the 3000 frames"

# --- Refused: exit 2 and a message naming the fault ---
header=$(head -n 1 "$work/play.jsonl")
frame='{"f":1,"dt":0.016666668,"udt":0.016666668}'
refused() {  # refused <name> <expected part of the message> <okey101 arguments...>
    local name=$1 expect=$2
    shift 2
    "$game" --headless "$@" >"$work/out" 2>&1
    local rc=$?
    [ $rc -eq 2 ] || fail "$name: exit $rc, not 2"
    grep -q -- "$expect" "$work/out" || fail "$name: no \"$expect\" in: $(head -c 300 "$work/out")"
}
printf '%s\n' "$header" "$frame" '{"f":3,"dt":0.1,"udt":0.1}' >"$work/gap.jsonl"
printf '%s\n' "${header/\"version\":1/\"version\":7}" "$frame" >"$work/version.jsonl"
printf '%s\n' "${header/\"--scene\"/\"--data-dir\",\"/\",\"--scene\"}" "$frame" >"$work/datadir.jsonl"
printf '%s\n' "${header/\"--scene\",\"game\"/\"--scene\",\"nowhere\"}" "$frame" >"$work/scene.jsonl"
printf 'not json\n%s\n' "$frame" >"$work/garbage.jsonl"
: >"$work/empty.jsonl"
refused "missing file" "cannot open" --replay "$work/none.jsonl"
refused "empty file" "empty" --replay "$work/empty.jsonl"
refused "no header" "line 1" --replay "$work/garbage.jsonl"
refused "frames out of order" "line 3: frame 3 out of order" --replay "$work/gap.jsonl"
refused "another version" "version 7" --replay "$work/version.jsonl"
refused "a data folder in the launch" "cannot set" --replay "$work/datadir.jsonl"
refused "a launch value the game refuses" "launch options are refused" --replay "$work/scene.jsonl"
# A time scale that is not a finite number above 0 would stop the table's clock.
for scale in nan inf 0 -1; do
    printf '%s\n' "$(sed -E 's/"--time-scale","[^"]*"/"--time-scale","'"$scale"'"/' <<<"$header")" "$frame" \
        >"$work/scale.jsonl"
    grep -q "\"--time-scale\",\"$scale\"" "$work/scale.jsonl" || fail "the time scale $scale was not put in"
    refused "a recorded time scale of $scale" "time-scale" --replay "$work/scale.jsonl"
    "$game" --headless --frames 1 --time-scale "$scale" --data-dir "$work/home" >"$work/out" 2>&1 &&
        fail "--time-scale $scale was accepted"
    grep -q "above 0" "$work/out" || fail "--time-scale $scale: no reason in $(head -c 300 "$work/out")"
done
# A screen beyond the sizes --size takes (a frame of 16384x16384 is a gigabyte).
printf '%s\n' "$(sed -E 's/"screen":\[[0-9]+,[0-9]+\]/"screen":[16384,16384]/' <<<"$header")" "$frame" >"$work/huge.jsonl"
refused "a screen of 16384x16384" "screen size is out of range" --replay "$work/huge.jsonl"
refused "a seed beside the replay" "takes --seed from the recording" --replay "$work/play.jsonl" --seed 5
refused "record and replay at once" "exclude each other" --replay "$work/play.jsonl" --record "$work/x.jsonl"
refused "an unwritable recording" "cannot write" --record "$work/no/such/dir/x.jsonl" --frames 1 \
    --data-dir "$work/home"

[ $failures -eq 0 ] || exit 1
echo "recorded seed $seed: the replay drew the same last frame and $(wc -l <"$work/recorded.rounds") round lines; 15 damaged launches refused"
