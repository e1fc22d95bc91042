#!/usr/bin/env bash
# okey101-tool simulate and the hard player's search of its discard: a seeded game with hard seats
# plays the same lines twice; the search on a worker thread plays the same lines as at the discard;
# a search past its wall-clock cap falls back to the heuristic (the lines of --hard-search off),
# every turn checked by the invariant checker; bad values are refused.
# usage: simulate_hard_search.sh OKEY101_TOOL
set -u
tool=$1
fail() { echo "FAIL: $*"; exit 1; }

run() { "$tool" simulate --seed 21 --games 2 --rounds 2 --ai hard,normal,hard,normal --hard-worlds 12 "$@" 2>/dev/null; }
# A generous cap where the runs are compared: the searches of a slow build must not give up.
nocap="--hard-search-ms 60000"
on1=$(run $nocap) || fail "simulate with the search exited with $?"
on2=$(run $nocap) || fail "the second simulate with the search exited with $?"
worker=$(run $nocap --hard-search thread) || fail "simulate --hard-search thread exited with $?"
off=$(run --hard-search off) || fail "simulate --hard-search off exited with $?"
capped=$(run --hard-search-ms 0) || fail "simulate --hard-search-ms 0 exited with $?"
python3 - "$on1" "$on2" "$worker" "$off" "$capped" <<'PY' || fail "the hard search runs are not as they should be"
import json, sys
on1, on2, worker, off, capped = ([json.loads(l) for l in out.splitlines()] for out in sys.argv[1:])
games = lambda lines: lines[:-1]
summary = lambda lines: lines[-1]["summary"]
assert len(games(on1)) == 2
assert games(on1) == games(on2), "the same seed played other lines"
assert games(worker) == games(on1), "the search on a worker thread chose otherwise"
s = summary(on1)["hardSearchMicros"]
assert s["count"] > 0 and s["gaveUp"] == 0
assert s["changedChoice"] > 0, "the search never changed the heuristic's choice"
assert games(off) != games(on1), "the search made no difference to the play"
assert "hardSearchMicros" not in summary(off)
c = summary(capped)["hardSearchMicros"]
assert c["gaveUp"] == c["count"] > 0, c
assert c["changedChoice"] == 0
assert games(capped) == games(off), "a search past its cap did not fall back to the heuristic"
print("searches", s["count"], "changed", s["changedChoice"], "capped", c["count"])
PY
for bad in "--hard-search maybe" "--hard-worlds -1" "--hard-search-ms 1e3" "--hard-confidence x"; do
    # shellcheck disable=SC2086
    err=$("$tool" simulate --seed 1 $bad 2>&1 >/dev/null)
    [[ $? -eq 2 && $err == *"${bad%% *}"* ]] || fail "$bad: $err"
done
echo "simulate: the hard search replays, falls back at its cap and refuses bad values"
