#!/usr/bin/env bash
# The Hard player's wins against three Normal ones over several seeds, to tell a change in its play
# from the spread between samples: one 2000-game run (rotated, no help) has a standard error of
# about 0.011 wins per seat and game, so a single run cannot show a change of 0.02; the mean over
# four seeds brings that to about 0.005. Runs the seeds in parallel (one core each) and prints, per
# seed and for the mean, the Hard and Normal wins and finished rounds per seat and game and the
# finish ratio, with the standard error of the Hard win rate, and, from games of four Hard seats on
# the same seeds, the share of rounds that end on an empty stock (one 500-game run spreads by about
# a point; the mean over eight seeds is the figure to compare).
# Usage: bench/hard_seeds.sh [games=2000] [first seed=500] [seeds=4] [path/to/okey101-tool] [four-Hard games=500]
set -euo pipefail
games=${1:-2000}
first=${2:-500}
count=${3:-4}
tool=${4:-build/release/okey101-tool}
four=${5:-500}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for ((s = first; s < first + count; ++s)); do
  "$tool" simulate --seed "$s" --games "$games" --rounds 3 --ai hard,normal,normal,normal --rotate --no-help \
    | tail -1 >"$out/$s.json" &
done
wait
for ((s = first; s < first + count; ++s)); do
  "$tool" simulate --seed "$s" --games "$four" --rounds 3 --ai hard,hard,hard,hard | tail -1 >"$out/four-$s.json" &
done
wait

python3 - "$out" "$games" "$first" "$count" <<'PY'
import json, math, sys
out, games, first, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
rows = []
for s in range(first, first + count):
    k = json.load(open(f"{out}/{s}.json"))["summary"]["kinds"]
    h, n = k["hard"], k["normal"]
    four = json.load(open(f"{out}/four-{s}.json"))["summary"]
    empty = 100.0 * four["emptyStockRounds"] / four["rounds"]
    rows.append((s, h["winsPerSeatGame"], n["winsPerSeatGame"], h["finishedPerSeatGame"], n["finishedPerSeatGame"], empty))
print("| seed | hard wins/seat-game (± s.e.) | normal wins/seat-game | hard finished | normal finished | finish ratio | 4 Hard: empty-stock rounds |")
print("|---|---|---|---|---|---|---|")
def line(label, hw, nw, hf, nf, empty, n):
    se = math.sqrt(hw * (1 - hw) / n)
    print(f"| {label} | {hw:.3f} ± {se:.3f} | {nw:.3f} | {hf:.3f} | {nf:.3f} | {hf / nf:.2f}× | {empty:.1f} % |")
for s, hw, nw, hf, nf, empty in rows:
    line(str(s), hw, nw, hf, nf, empty, games)
mean = [sum(r[i] for r in rows) / len(rows) for i in range(1, 6)]
line(f"mean of {count}", *mean, games * count)
PY
