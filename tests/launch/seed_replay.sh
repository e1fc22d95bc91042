#!/bin/sh
# Two launches without --seed deal different games and log their seeds; a launch with the first
# logged seed replays the first game frame for frame (compared by the screenshot of frame 30).
# Usage: seed_replay.sh path/to/okey101
set -eu
game="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/okey-seed-XXXXXX")
trap 'rm -rf "$work"' EXIT

run() {  # run <folder> [--seed N]
    dir="$work/$1"
    shift
    "$game" --headless --scene game --frames 30 --data-dir "$dir" --screenshot "$dir.png" "$@" >/dev/null 2>&1
}
seed_of() {
    sed -n 's/.*\] seed \([0-9][0-9]*\)$/\1/p' "$work/$1/okey101.log" | head -n 1
}

run a
run b
seed_a=$(seed_of a)
seed_b=$(seed_of b)
[ -n "$seed_a" ] && [ -n "$seed_b" ] || { echo "no 'seed N' line in the log"; exit 1; }
[ "$seed_a" != "$seed_b" ] || { echo "two launches used the same seed $seed_a"; exit 1; }
cmp -s "$work/a.png" "$work/b.png" && { echo "two unseeded launches drew the same table"; exit 1; }

run c --seed "$seed_a"
[ "$(seed_of c)" = "$seed_a" ] || { echo "--seed $seed_a logged $(seed_of c)"; exit 1; }
cmp -s "$work/a.png" "$work/c.png" || { echo "--seed $seed_a did not replay the first launch"; exit 1; }
echo "seeds $seed_a and $seed_b differ; --seed $seed_a replays the first launch"
