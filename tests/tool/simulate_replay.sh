#!/usr/bin/env bash
# Seeded computer-played games replay their rounds exactly: okey101-tool simulate prints the same
# round lines as the checked-in record (the closing summary line carries timings and is left out).
# usage: simulate_replay.sh OKEY101_TOOL EXPECTED_FILE SIMULATE_ARGS...
set -u
tool=$1
expected=$2
shift 2
got=$(mktemp)
trap 'rm -f "$got"' EXIT
"$tool" simulate "$@" 2>/dev/null | grep -v '^{"summary"' >"$got"
status=${PIPESTATUS[0]}
if [[ $status -ne 0 ]]; then
    echo "simulate $* exited with $status"
    exit 1
fi
if ! diff -q "$expected" "$got" >/dev/null; then
    echo "simulate $* differs from $(basename "$expected"):"
    diff "$expected" "$got" | cut -c1-300 | head -20
    exit 1
fi
echo "simulate $*: $(wc -l <"$got") round lines as recorded"
