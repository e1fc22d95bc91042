#!/usr/bin/env bash
# okey101-tool --help lists each command once, and its usage does not repeat the command's name
# ("cloud cloud save|load" reads as two commands).
# usage: help_text.sh OKEY101_TOOL
set -u
tool=$1
help=$("$tool" --help 2>&1) || { echo "okey101-tool --help failed"; exit 1; }
lines=$(sed -n 's/^  \([a-z-]*\) \(.*\)$/\1 \2/p' <<<"$help")
[[ -n $lines ]] || { echo "no commands in okey101-tool --help:"; echo "$help"; exit 1; }
failures=0
while read -r name first _; do
    if [[ $first == "$name" ]]; then
        echo "the usage of $name repeats its name: $(grep -m1 "^  $name " <<<"$help")"
        failures=$((failures + 1))
    fi
done <<<"$lines"
doubled=$(cut -d' ' -f1 <<<"$lines" | sort | uniq -d)
[[ -z $doubled ]] || { echo "listed more than once: $doubled"; failures=$((failures + 1)); }
echo "$(wc -l <<<"$lines") commands listed"
[[ $failures -eq 0 ]]
