#!/usr/bin/env bash
# okey101-tool simulate --ai: one controller per seat; the summary reports every seat; bad values
# are refused with exit 2 and the argument quoted (a long one cut short).
# usage: simulate_options.sh OKEY101_TOOL
set -u
tool=$1
fail() { echo "FAIL: $*"; exit 1; }

out=$("$tool" simulate --seed 9 --games 1 --rounds 1 --ai hard,normal,hard,normal 2>/dev/null) ||
  fail "simulate --ai hard,normal,hard,normal exited with $?"
summary=$(tail -1 <<<"$out")
python3 - "$summary" <<'PY' || fail "the summary does not report the seats as asked: $summary"
import json, sys
s = json.loads(sys.argv[1])["summary"]
seats = s["seats"]
assert [x["ai"] for x in seats] == ["hard", "normal", "hard", "normal"]
assert sum(x["wins"] for x in seats) == 1
finished = sum(x["finished"] for x in seats)
assert finished + s["emptyStockRounds"] == s["rounds"] == 1
for x in seats:
    assert x["finished"] == sum(x["finishes"].values())
assert s["hardDecisionMicros"]["count"] > 0
PY
# --rotate: the named players move one seat on each quarter; each kind's results add up over seats.
out=$("$tool" simulate --seed 9 --games 8 --rounds 1 --ai hard,normal,normal,normal --rotate --no-help 2>/dev/null) ||
  fail "simulate --rotate --no-help exited with $?"
python3 - "$out" <<'PY' || fail "--rotate does not move the players or sum their results"
import json, sys
lines = [json.loads(l) for l in sys.argv[1].splitlines()]
games, s = lines[:-1], lines[-1]["summary"]
assert len(games) == 8
for g in games:
    shift = (g["game"] - 1) // 2  # two games per quarter
    assert g["seatsPlayedBy"] == [(i - shift) % 4 for i in range(4)], g["seatsPlayedBy"]
assert [p["ai"] for p in s["players"]] == ["hard", "normal", "normal", "normal"]
assert s["help"] is False
hard, normal = s["kinds"]["hard"], s["kinds"]["normal"]
assert hard["seatGames"] == 8 and normal["seatGames"] == 24
assert hard["wins"] + normal["wins"] == 8 == sum(p["wins"] for p in s["players"])
# The hard player's wins are the wins of the seat it sat at in each game.
assert hard["wins"] == sum(1 for g in games if g["seatsPlayedBy"][g["winner"]] == 0)
assert hard["finished"] + normal["finished"] + s["emptyStockRounds"] == s["rounds"] == 8
assert sum(x["finished"] for x in s["seats"]) == hard["finished"] + normal["finished"]
PY
plain=$("$tool" simulate --seed 9 --games 1 --rounds 1 2>/dev/null | tail -1)
grep -q '"hardDecisionMicros"' <<<"$plain" && fail "an all-normal table reports hard decision times"

long=$(printf 'hard,%.0s' {1..30})
for bad in "hard" "hard,normal,normal" "hard,normal,normal,normal,normal" "Hard,normal,normal,normal" \
           "hard,,normal,normal" "hard,normal,normal,normal," "easy,normal,normal,normal" "$long"; do
  err=$("$tool" simulate --seed 1 --ai "$bad" 2>&1 >/dev/null)
  status=$?
  [[ $status -eq 2 ]] || fail "--ai '$bad' exited with $status, not 2"
  [[ $err == *"--ai must name four controllers"* ]] || fail "--ai '$bad': $err"
  prefix=${bad:0:20}
  [[ $err == *"'$prefix"* ]] || fail "--ai '$bad' is not quoted in: $err"
done
err=$("$tool" simulate --seed 1 --ai "$long" 2>&1 >/dev/null)
(( ${#err} < 200 )) || fail "a long --ai value is not cut short: $err"
err=$("$tool" simulate --seed 1 --ai $'hard\x01,normal,normal,normal' 2>&1 >/dev/null)
[[ $err != *$'\x01'* ]] || fail "a control byte in --ai is not escaped"
echo "simulate --ai: seats reported, --rotate sums each kind, 9 bad values refused"
