#!/usr/bin/env bash
# How strong the Hard computer player is, the way the difficulty was meant to be judged:
#   1. one Hard seat against three Normal ones, the seats rotated so Hard sits at every seat equally
#      (`simulate --rotate`), with the user seat's help okey as in the game and without it
#      (`--no-help`: seat 0 is then not favoured);
#   2. four Hard seats: the share of rounds that end on an empty stock.
# Prints a Markdown table: wins and finished rounds per seat and game for each kind, the Hard/Normal
# finish ratio, empty-stock shares and the Hard decision times (thread CPU microseconds).
# Usage: bench/hard_strength.sh [games=2000] [four-hard games=500] [path/to/okey101-tool]
set -euo pipefail
games=${1:-2000}
four=${2:-500}
tool=${3:-build/release/okey101-tool}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$tool" simulate --seed 500 --games "$games" --rounds 3 --ai hard,normal,normal,normal --rotate \
  | tail -1 >"$out/help.json" &
"$tool" simulate --seed 500 --games "$games" --rounds 3 --ai hard,normal,normal,normal --rotate --no-help \
  | tail -1 >"$out/nohelp.json" &
"$tool" simulate --seed 500 --games "$four" --rounds 3 --ai hard,hard,hard,hard | tail -1 >"$out/four.json" &
"$tool" simulate --seed 500 --games "$four" --rounds 3 --ai hard,hard,hard,hard --no-help \
  | tail -1 >"$out/four-nohelp.json" &
wait

python3 - "$out" "$games" "$four" <<'PY'
import json, sys
out, games, four = sys.argv[1], sys.argv[2], sys.argv[3]
def load(name):
    return json.load(open(f"{out}/{name}.json"))["summary"]
print(f"| run | hard wins/seat-game | normal wins/seat-game | hard finished/seat-game | "
      f"normal finished/seat-game | finish ratio | empty-stock rounds | hard decision µs p50 / p99 / max |")
print("|---|---|---|---|---|---|---|---|")
for name, label in [("help", f"1 Hard + 3 Normal, rotated, {games} games"),
                    ("nohelp", f"same, --no-help"),
                    ("four", f"4 Hard, {four} games"),
                    ("four-nohelp", f"4 Hard, --no-help")]:
    s = load(name)
    k = s["kinds"]
    h, n = k.get("hard", {}), k.get("normal", {})
    d = s.get("hardDecisionMicros", {})
    ratio = (h["finishedPerSeatGame"] / n["finishedPerSeatGame"]) if n and n["finishedPerSeatGame"] else None
    cell = lambda x, key: f"{x[key]:.3f}" if x else "–"
    print(f"| {label} | {cell(h, 'winsPerSeatGame')} | {cell(n, 'winsPerSeatGame')} | "
          f"{cell(h, 'finishedPerSeatGame')} | {cell(n, 'finishedPerSeatGame')} | "
          f"{f'{ratio:.2f}×' if ratio else '–'} | {100 * s['emptyStockRounds'] / s['rounds']:.1f} % | "
          f"{d.get('p50', 0):.0f} / {d.get('p99', 0):.0f} / {d.get('max', 0):.0f} |")
PY
