#!/usr/bin/env bash
# The Hard player against three Normal ones by duplicate play: every deal is played four times with
# Hard at each seat in turn (simulate --duplicate hard), so the luck of the deal cancels out of the
# margin (Hard's round score minus the mean of the three others', lower is better). Runs several
# seeds in parallel (one core each) and prints, over all deal sets, the margin and the wins per
# seat-game with 95 % intervals, the opening, finish and special-finish rates, points by outcome
# and the wins per seat-game of the Normal seats 1, 2 and 3 places after Hard. Given a second tool
# (a build of the change to compare against), it plays the same deals with that one too and prints
# the paired differences (this tool minus the other) with their intervals.
# Usage: bench/hard_duplicate.sh [games per seed=84] [first seed=9000] [seeds=6] [tool=build/release/okey101-tool] [other tool]
set -euo pipefail
games=${1:-84}
first=${2:-9000}
count=${3:-6}
tool=${4:-build/release/okey101-tool}
other=${5:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() {  # tool, name
  for ((s = first; s < first + count; ++s)); do
    "$1" simulate --seed "$s" --games "$games" --rounds 3 --duplicate hard >"$out/$2-$s.jsonl" &
  done
  wait
}
run "$tool" a
[[ -n $other ]] && run "$other" b

python3 - "$out" "$first" "$count" "$other" <<'PY'
import json, math, sys
out, first, count, other = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]

def ci(xs):
    n = len(xs)
    m = sum(xs) / n
    sd = math.sqrt(sum((x - m) ** 2 for x in xs) / (n - 1)) if n > 1 else 0.0
    return m, 1.96 * sd / math.sqrt(n)

def read(name):
    deals, games = {}, {}
    t = {"rounds": 0, "opened": 0, "finished": 0, "special": 0, "after": [0, 0, 0], "plays": 0,
         "points": {"finished": [], "opened, not finished": [], "not opened": []}}
    for s in range(first, first + count):
        for line in open(f"{out}/{name}-{s}.jsonl"):
            g = json.loads(line)
            if "summary" in g:
                continue
            seat = g["testSeat"]
            t["plays"] += 1
            games.setdefault((s, g["game"]), []).append(1.0 if g["winner"] == seat else 0.0)
            if g["winner"] != seat:
                t["after"][(g["winner"] - seat) % 4 - 1] += 1
            for r in g["rounds"]:
                sc = [x["score"] for x in r["seats"]]
                deals.setdefault((s, g["game"], r["round"]), []).append(sc[seat] - (sum(sc) - sc[seat]) / 3)
                t["rounds"] += 1
                opened = r["seats"][seat]["opened"] != "NotOpen"
                won = r["finisher"] == seat
                t["opened"] += opened
                t["finished"] += won
                t["special"] += won and r["finish"] != "Finished"
                key = "finished" if won else "opened, not finished" if opened else "not opened"
                t["points"][key].append(sc[seat])
    margins = {k: sum(v) / len(v) for k, v in deals.items()}
    wins = {k: sum(v) / len(v) for k, v in games.items()}
    return margins, wins, t

a_m, a_w, a = read("a")
m, h = ci(list(a_m.values()))
w, hw = ci(list(a_w.values()))
print(f"deal sets: {len(a_m)} ({len(a_w)} games, each played 4 times)")
print(f"| margin, points/round | {m:.1f} ± {h:.1f} |")
print(f"| Hard wins per seat-game | {w:.3f} ± {hw:.3f} |")
print(f"| opening rate | {a['opened'] / a['rounds']:.3f} |")
print(f"| finish rate | {a['finished'] / a['rounds']:.3f} |")
print(f"| special-finish rate | {a['special'] / a['rounds']:.3f} |")
for k, v in a["points"].items():
    print(f"| points when {k} | {sum(v) / max(1, len(v)):.1f} ({len(v)} rounds) |")
print("| wins per seat-game of the Normal seat 1/2/3 after Hard | " +
      " / ".join(f"{x / a['plays']:.3f}" for x in a["after"]) + " |")
if other:
    b_m, b_w, _ = read("b")
    dm, hm = ci([a_m[k] - b_m[k] for k in a_m])
    dw, hw2 = ci([a_w[k] - b_w[k] for k in a_w])
    print(f"| paired margin change (this - other) | {dm:+.1f} ± {hm:.1f} |")
    print(f"| paired wins change (this - other) | {dw:+.3f} ± {hw2:.3f} |")
PY
