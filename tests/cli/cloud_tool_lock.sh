#!/usr/bin/env bash
# okey101-tool cloud save|load on a data folder that a running game holds (its lock is held here)
# stops before touching the folder: a game would save its own profile over a loaded one. Without
# the lock the same commands work.
set -u
tool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
data="$dir/data" sync="$dir/sync"
mkdir -p "$data" "$sync"
"$tool" profile new | "$tool" profile write "$data/playerInfo.dat" > /dev/null || { echo "no profile"; exit 1; }
before="$(md5sum "$data/playerInfo.dat" | cut -d' ' -f1)"
for command in save load; do
    out="$(flock "$data/okey101.lock" "$tool" cloud "$command" --data-dir "$data" --folder "$sync" 2>/dev/null)"
    rc=$?
    echo "$command while held: $out"
    [[ $rc -eq 1 ]] || { echo "expected exit 1 for $command while a game holds the folder, got $rc"; exit 1; }
    grep -q '"ok":false' <<<"$out" && grep -q "another instance" <<<"$out" || { echo "no reason given"; exit 1; }
done
[[ -z "$(ls "$sync")" ]] || { echo "the cloud folder was written while the game held the data folder"; exit 1; }
[[ "$(md5sum "$data/playerInfo.dat" | cut -d' ' -f1)" == "$before" ]] || { echo "the profile was touched"; exit 1; }
out="$("$tool" cloud save --data-dir "$data" --folder "$sync" 2>/dev/null)" || { echo "save after the game failed: $out"; exit 1; }
out="$("$tool" cloud load --data-dir "$data" --folder "$sync" 2>/dev/null)" || { echo "load after the game failed: $out"; exit 1; }
echo "refused while held, worked after"
