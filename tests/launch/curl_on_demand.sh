#!/bin/sh
# libcurl is opened at the first request, not with the program: the game (no request made yet on
# the dealt table) has no libcurl mapped, and the companion tool's time request, which asks a
# loopback port nobody listens on, opens it and fails as a refused connection, not as a missing
# library.
# Usage: curl_on_demand.sh path/to/okey101 path/to/okey101-tool
set -eu
game="$1"
tool="$2"
work=$(mktemp -d "${TMPDIR:-/tmp}/okey-curl-XXXXXX")
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
if readelf -d "$game" | grep -q 'NEEDED.*libcurl'; then
    echo "the game is linked against libcurl"
    exit 1
fi
"$game" --headless --scene game --seed 3 --frames 100000000 --data-dir "$work/data" >"$work/out.txt" 2>&1 &
pid=$!
i=0
while [ $i -lt 200 ] && ! grep -q 'deal seal of game 1' "$work/out.txt" 2>/dev/null; do
    sleep 0.05
    i=$((i + 1))
done
grep -q 'deal seal of game 1' "$work/out.txt" || { echo "the game dealt no table"; exit 1; }
sleep 1
if grep -q libcurl "/proc/$pid/maps"; then
    echo "libcurl is mapped before any request"
    exit 1
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
# The first request opens it: the refused connection is libcurl's own answer.
"$tool" time http://127.0.0.1:9/ >"$work/time.txt" 2>&1 || true
grep -q "Couldn't connect\|Failed to connect" "$work/time.txt" ||
    { echo "the time request did not reach libcurl:"; cat "$work/time.txt"; exit 1; }
echo "the dealt table runs without libcurl; the first request opens it"
