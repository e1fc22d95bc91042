#!/usr/bin/env bash
# okey101-tool simulate --duplicate: every game is played four times with the controller under test
# at each seat in turn on the same deals; the margin comes out the same for the same seed, differs
# for another controller under test, and the per-play lines agree with the summary.
# usage: simulate_duplicate.sh OKEY101_TOOL
set -u
tool=$1
fail() { echo "FAIL: $*"; exit 1; }

run() { "$tool" simulate --seed 11 --games 2 --rounds 2 "$@" 2>/dev/null; }
hard1=$(run --duplicate hard) || fail "simulate --duplicate hard exited with $?"
hard2=$(run --duplicate hard) || fail "the second simulate --duplicate hard exited with $?"
normal=$(run --duplicate normal) || fail "simulate --duplicate normal exited with $?"
python3 - "$hard1" "$hard2" "$normal" <<'PY' || fail "the duplicate summaries are not as they should be"
import json, sys
runs = [[json.loads(l) for l in out.splitlines()] for out in sys.argv[1:]]
def dup(lines): return lines[-1]["summary"]["duplicate"]
h1, h2, n = (dup(r) for r in runs)
print("margin hard", h1["margin"], "again", h2["margin"], "normal", n["margin"])
assert h1["margin"] == h2["margin"], "the same seed gave another margin"
assert h1["margin"]["mean"] != n["margin"]["mean"], "another controller under test gave the same margin"
assert h1["controller"] == "hard" and n["controller"] == "normal"
assert h1["dealSets"] == 4 and h1["rounds"] == 16 and h1["margin"]["samples"] == 4
assert h1["winsPerSeatGame"]["samples"] == 2
for lines, d in zip(runs, (h1, h2, n)):
    games, s = lines[:-1], lines[-1]["summary"]
    assert s["help"] is False
    assert len(games) == 8
    # Each game is played once with the controller under test at each seat...
    assert sorted((g["game"], g["testSeat"]) for g in games) == [(g, t) for g in (1, 2) for t in range(4)]
    # ...on the same deals: the indicator and starter of a game's round do not depend on the play.
    for number in (1, 2):
        plays = [g for g in games if g["game"] == number]
        for r in range(2):
            assert len({(p["rounds"][r]["indicator"], p["rounds"][r]["starter"]) for p in plays}) == 1
    # The margin and the rates are those of the lines.
    margins, opened, finished = {}, 0, 0
    for g in games:
        t = g["testSeat"]
        for r in g["rounds"]:
            score = [x["score"] for x in r["seats"]]
            margins.setdefault((g["game"], r["round"]), []).append(score[t] - (sum(score) - score[t]) / 3)
            opened += r["seats"][t]["opened"] != "NotOpen"
            finished += r["finisher"] == t
    mean = sum(sum(v) / 4 for v in margins.values()) / len(margins)
    assert abs(mean - d["margin"]["mean"]) < 1e-9, (mean, d["margin"])
    assert abs(opened / 16 - d["openingRate"]) < 1e-12 and abs(finished / 16 - d["finishRate"]) < 1e-12
    wins = sum(1 for g in games if g["winner"] == g["testSeat"])
    assert abs(wins / 8 - d["winsPerSeatGame"]["mean"]) < 1e-12
    assert sum(p["rounds"] for p in d["pointsByOutcome"].values()) == 16
PY
# Without --duplicate nothing about duplicates is said; with --rotate it is refused.
run | grep -q '"duplicate"\|"testSeat"' && fail "a plain run reports duplicate figures"
err=$("$tool" simulate --seed 1 --duplicate hard --rotate 2>&1 >/dev/null)
[[ $? -eq 2 && $err == *"--duplicate"* ]] || fail "--duplicate with --rotate: $err"
err=$("$tool" simulate --seed 1 --duplicate easy 2>&1 >/dev/null)
[[ $? -eq 2 && $err == *"'easy'"* ]] || fail "--duplicate easy: $err"
echo "simulate --duplicate: same margin for the same seed, another for another controller"
