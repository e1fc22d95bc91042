#!/usr/bin/env bash
# okey101-tool validset and sort answer each recorded case as recorded (set kinds, scores,
# arrangements, okeys and jokers read against the indicator).
# usage: rules_commands.sh OKEY101_TOOL EXPECTED_FILE   (lines: "ARGS => OUTPUT")
set -u
tool=$1
expected=$2
failures=0
cases=0
while IFS= read -r line; do
    [[ -z $line ]] && continue
    args=${line%% => *}
    want=${line#* => }
    # shellcheck disable=SC2086  # the arguments are words of the recorded command line
    got=$("$tool" $args 2>&1)
    cases=$((cases + 1))
    if [[ $got != "$want" ]]; then
        echo "okey101-tool $args"
        echo "  expected: $want"
        echo "  got:      $got"
        failures=$((failures + 1))
    fi
done <"$expected"
[[ $cases -gt 0 ]] || { echo "no cases read from $expected"; exit 1; }
echo "$((cases - failures)) of $cases cases as recorded"
[[ $failures -eq 0 ]]
