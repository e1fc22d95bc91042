#!/usr/bin/env bash
# A second game on a data folder that one is already using (its lock is held here) stops at once:
# exit 1, with a log line that says why, and leaves the first one's log alone.
set -u
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
echo "first game's log" > "$dir/okey101.log"
out="$(flock "$dir/okey101.lock" "$game" --headless --data-dir "$dir" --frames 1 2>&1)"
rc=$?
echo "$out"
[[ $rc -eq 1 ]] || { echo "expected exit 1, got $rc"; exit 1; }
grep -q "another instance of the game is using" <<<"$out" || { echo "no log line about the other instance"; exit 1; }
grep -q "first game's log" "$dir/okey101.log" || { echo "the first game's log was touched"; exit 1; }
[[ ! -e "$dir/okey101.log.1" ]] || { echo "the first game's log was rotated"; exit 1; }

# A lock file that cannot be opened (here a folder in its place) is no second instance: the game
# stops as well, but says that the data folder cannot be used.
other="$dir/other"
mkdir -p "$other/okey101.lock"
out="$("$game" --headless --data-dir "$other" --frames 1 --lang en-US 2>&1)"
rc=$?
echo "$out"
[[ $rc -eq 1 ]] || { echo "expected exit 1 for an unusable lock file, got $rc"; exit 1; }
grep -q "cannot open the lock file" <<<"$out" || { echo "no log line about the lock file"; exit 1; }
grep -q "cannot use its data folder" <<<"$out" || { echo "the unusable folder is not named as such"; exit 1; }
if grep -q "already running" <<<"$out"; then echo "an unusable folder reported as a second instance"; exit 1; fi
echo "refused as expected"
