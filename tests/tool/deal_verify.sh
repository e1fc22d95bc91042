#!/usr/bin/env bash
# A seeded headless game's deal seals open: the commitment each round's start logged, with the seed
# and salt its end logged, verifies, and the deal printed is the one the racks held; a wrong salt, a
# wrong seed and malformed arguments are refused with exit 2 and a message.
# usage: deal_verify.sh OKEY101 OKEY101_TOOL
set -u
game=$1
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

"$game" --headless --scene game --seed 3 --autoplay --frames 6000 --data-dir "$work/data" >/dev/null 2>&1 ||
    fail "the seeded game did not run"
log="$work/data/okey101.log"
[[ -f $log ]] || fail "no log"

python3 - "$log" "$tool" <<'PY' || exit 1
import json, re, subprocess, sys

log, tool = sys.argv[1], sys.argv[2]
seals, openings, dealt = {}, {}, {}
for line in open(log, encoding="utf-8"):
    m = re.search(r"deal seal of game (\d+) round (\d+): ([0-9a-f]{64})$", line.strip())
    if m:
        seals[(m[1], m[2])] = m[3]
        current = (m[1], m[2])
    m = re.search(r"deal opened, game (\d+) round (\d+): seed (\d+) salt ([0-9a-f]{32})", line)
    if m:
        openings[(m[1], m[2])] = (m[3], m[4])
    m = re.search(r"dealt to seat (\d): (.*)$", line.strip())
    if m:
        dealt.setdefault(current, {})[int(m[1])] = m[2].split()

rounds = [r for r in seals if r in openings]
if len(rounds) < 2:
    sys.exit(f"FAIL: only {len(rounds)} opened rounds in the log")

def verify(*args):
    p = subprocess.run([tool, "deal", "verify", *args], capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr

for r in rounds:
    seed, salt = openings[r]
    code, out, err = verify("--seed", seed, "--salt", salt, "--commitment", seals[r])
    if code != 0:
        sys.exit(f"FAIL: round {r} did not verify: {err}")
    answer = json.loads(out)
    if not answer["match"] or answer["commitment"] != seals[r]:
        sys.exit(f"FAIL: round {r}: {out}")
    for seat in range(4):
        if sorted(answer["seats"][seat]) != sorted(dealt[r][seat]):
            sys.exit(f"FAIL: round {r} seat {seat}: verify deals {answer['seats'][seat]}, the rack held {dealt[r][seat]}")
    if len(answer["seats"][answer["startingSeat"]]) != 22 or answer["stockLeft"] != 20 or len(answer["stockFirst"]) != 10:
        sys.exit(f"FAIL: round {r}: the deal's shape is wrong: {out}")
print(f"{len(rounds)} logged rounds verify and match their racks")

# Refusals: (arguments, a part of the message).
seed, salt = openings[rounds[0]]
seal = seals[rounds[0]]
other_salt = ("0" if salt[0] != "0" else "1") + salt[1:]
other_seed = str(int(seed) ^ 1)
cases = [
    (["--seed", seed, "--salt", other_salt, "--commitment", seal], "does not match"),
    (["--seed", other_seed, "--salt", salt, "--commitment", seal], "does not match"),
    (["--seed", seed, "--salt", salt, "--commitment", seal[:-1]], "64 hex digits"),
    (["--seed", seed, "--salt", salt, "--commitment", seal[:-1] + "g"], "64 hex digits"),
    (["--seed", seed, "--salt", salt[:-2], "--commitment", seal], "32 hex digits"),
    (["--seed", "-1", "--salt", salt, "--commitment", seal], "decimal number"),
    (["--seed", "18446744073709551616", "--salt", salt, "--commitment", seal], "decimal number"),
    (["--seed", seed, "--salt", salt], "all required"),
    (["--seed", seed, "--seed", seed, "--salt", salt, "--commitment", seal], "given twice"),
    (["--seed", seed, "--salt", salt, "--commitment", seal, "--bogus\x1b[31m"], "unknown argument '--bogus\\x1B[31m'"),
    (["--seed", seed, "--salt", salt, "--commitment", "x" * 5000], "'" + "x" * 40 + "...'"),
]
for args, message in cases:
    code, out, err = verify(*args)
    if code != 2 or message not in err:
        sys.exit(f"FAIL: {[a[:50] for a in args]}: exit {code}, stderr {err!r}")
    if len(err) > 400:
        sys.exit(f"FAIL: a long message: {len(err)} bytes")
    if "does not match" in message and json.loads(out) != {"match": False}:
        sys.exit(f"FAIL: a mismatch prints {out!r}")
p = subprocess.run([tool, "deal"], capture_output=True, text=True)
if p.returncode != 2 or "expected 'verify'" not in p.stderr:
    sys.exit(f"FAIL: 'deal' alone: exit {p.returncode}, {p.stderr!r}")
print(f"{len(cases) + 1} bad verifications refused")
PY
echo "deal_verify: passed"
