#!/usr/bin/env bash
# okey101-tool cloud save|load on a data folder that a running game holds (its lock is held here)
# stops before touching the folder: a game would save its own profile over a loaded one. Without
# the lock the same commands work. A load whose profile cannot be written to the data folder (here a
# file size limit) fails instead of reporting success.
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

# The backup now holds a profile ahead of a fresh data folder's (more gold), and one of some
# kilobytes (a long name), so that a file size limit of 2 KB lets the tool's small files through
# but not the profile.
fresh="$dir/fresh"
mkdir -p "$fresh"
"$tool" profile new | "$tool" profile write "$fresh/playerInfo.dat" > /dev/null || { echo "no profile"; exit 1; }
name="$(printf 'n%.0s' {1..3000})"
"$tool" profile dump "$data/playerInfo.dat" |
    sed -e 's/"CurrentGold": [0-9]*/"CurrentGold": 123456/' -e "s/\"PlayerName\": \"[^\"]*\"/\"PlayerName\": \"$name\"/" |
    "$tool" profile write "$data/playerInfo.dat" > /dev/null || { echo "cannot edit the profile"; exit 1; }
[[ $(stat -c %s "$data/playerInfo.dat") -gt 3000 ]] || { echo "the edited profile is not larger than the limit"; exit 1; }
"$tool" cloud save --data-dir "$data" --folder "$sync" > /dev/null 2>&1 || { echo "backup failed"; exit 1; }
before="$(md5sum "$fresh/playerInfo.dat" | cut -d' ' -f1)"
out="$(trap '' XFSZ; ulimit -f 2; "$tool" cloud load --data-dir "$fresh" --folder "$sync" 2>/dev/null)"
rc=$?
echo "load that cannot be written: $out"
[[ $rc -eq 1 ]] || { echo "expected exit 1 when the loaded profile cannot be written, got $rc"; exit 1; }
grep -q '"adopted":true' <<<"$out" || { echo "the backup was not adopted, so nothing was tried"; exit 1; }
grep -q '"ok":false' <<<"$out" || { echo "a load that did not reach the data folder reported success"; exit 1; }
[[ "$(md5sum "$fresh/playerInfo.dat" | cut -d' ' -f1)" == "$before" ]] || { echo "the profile was touched"; exit 1; }
out="$("$tool" cloud load --data-dir "$fresh" --folder "$sync" 2>/dev/null)" || { echo "load without the limit failed: $out"; exit 1; }
echo "refused while held, worked after, an unwritten load failed"
