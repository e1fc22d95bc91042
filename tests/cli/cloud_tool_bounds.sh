#!/usr/bin/env bash
# okey101-tool cloud save|load ends within its --timeout against a server that never answers (and
# leaves the data folder free for a game); a backup that does not read as a profile is a failure
# that changes nothing; a load that replaces the profile keeps the replaced one beside it.
set -u
tool="$1"
dir="$(mktemp -d)"
server=""
cleanup() {
    [[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
data="$dir/data" sync="$dir/sync"
mkdir -p "$data" "$sync"
"$tool" profile new | "$tool" profile write "$data/playerInfo.dat" > /dev/null || { echo "no profile"; exit 1; }
before="$(md5sum "$data/playerInfo.dat" | cut -d' ' -f1)"

# A server that takes connections and never says a word (it ends by itself after a minute).
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
print(s.getsockname()[1], flush=True)
time.sleep(60)
' > "$dir/port" &
server=$!
for _ in $(seq 100); do [[ -s "$dir/port" ]] && break; sleep 0.05; done
port="$(cat "$dir/port")"
[[ -n "$port" ]] || { echo "the silent server did not start"; exit 1; }
for command in save load; do
    start=$(date +%s%N)
    out="$(OKEY101_CLOUD_PASSWORD=secret "$tool" cloud "$command" --data-dir "$data" \
        --webdav "http://127.0.0.1:$port/okey101/" --user ayse --timeout 2 2>/dev/null)"
    rc=$?
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    echo "$command against a silent server: $out in ${took} ms"
    [[ $rc -eq 1 ]] || { echo "expected exit 1, got $rc"; exit 1; }
    grep -q '"ok":false' <<<"$out" && grep -q 'timed out' <<<"$out" || { echo "no time-out reported"; exit 1; }
    (( took < 6000 )) || { echo "--timeout 2 took ${took} ms"; exit 1; }
    flock -n "$data/okey101.lock" true || { echo "the data folder is still locked"; exit 1; }
done
[[ "$(md5sum "$data/playerInfo.dat" | cut -d' ' -f1)" == "$before" ]] || { echo "the profile was touched"; exit 1; }

# Backups that do not read as a profile.
head -c 900 /dev/urandom > "$dir/random"
printf '<html><body><h1>502 Bad Gateway</h1></body></html>\n' > "$dir/html"
: > "$dir/empty"
"$tool" profile new | "$tool" profile write "$dir/whole" > /dev/null
head -c $(( $(stat -c %s "$dir/whole") / 2 )) "$dir/whole" > "$dir/truncated"
for kind in random html empty truncated; do
    cp "$dir/$kind" "$sync/user_cloud"
    out="$("$tool" cloud load --data-dir "$data" --folder "$sync" 2>/dev/null)"
    rc=$?
    echo "load of a $kind backup: $out"
    [[ $rc -eq 1 ]] || { echo "expected exit 1 for a $kind backup, got $rc"; exit 1; }
    grep -q '"ok":false' <<<"$out" && grep -q 'could not be read' <<<"$out" || { echo "not reported as unreadable"; exit 1; }
    [[ "$(md5sum "$data/playerInfo.dat" | cut -d' ' -f1)" == "$before" ]] || { echo "the profile was touched"; exit 1; }
    if [[ -f "$data/cloud.json" ]] && grep -q lastBackup "$data/cloud.json"; then
        echo "a backup time was recorded for a $kind backup"; exit 1
    fi
done

# A backup ahead of the profile replaces it; the replaced one is kept and named.
"$tool" profile dump "$data/playerInfo.dat" | sed -e 's/"CurrentGold": [0-9]*/"CurrentGold": 123456/' |
    "$tool" profile write "$sync/user_cloud" > /dev/null || { echo "cannot edit the profile"; exit 1; }
out="$("$tool" cloud load --data-dir "$data" --folder "$sync" 2>/dev/null)" || { echo "load failed: $out"; exit 1; }
echo "load of a backup ahead: $out"
grep -q '"adopted":true' <<<"$out" || { echo "not adopted"; exit 1; }
copy="$(sed -n 's/.*"replaced":"\([^"]*\)".*/\1/p' <<<"$out")"
[[ -f "$copy" ]] || { echo "the replaced profile was not kept"; exit 1; }
[[ "$(md5sum "$copy" | cut -d' ' -f1)" == "$before" ]] || { echo "the kept copy is not the replaced profile"; exit 1; }
echo "bounded, unreadable backups refused, the replaced profile kept"
