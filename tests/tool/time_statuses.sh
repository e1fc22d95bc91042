#!/usr/bin/env bash
# okey101-tool time against the loopback time server: one JSON line per server case with the
# status the gift would receive, exit code 0 whatever the status.
# usage: time_statuses.sh OKEY101_TOOL TIME_SERVER_PY
set -u
tool=$1
server_py=$2
out=$(mktemp)
python3 -u "$server_py" >"$out" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -f "$out"' EXIT
for _ in $(seq 50); do [[ -s $out ]] && break; sleep 0.1; done
port=$(head -1 "$out")
[[ -n $port ]] || { echo "the time server did not start"; exit 1; }

failures=0
expect() {  # path, expected JSON line
    local got rc
    got=$("$tool" time "http://127.0.0.1:$port$1" 2>/dev/null)
    rc=$?
    if [[ $rc -ne 0 || $got != "$2" ]]; then
        echo "FAIL $1: exit $rc, got '$got', expected '$2'"
        failures=$((failures + 1))
    else
        echo "ok   $1: $got"
    fi
}
expect /fixed   '{"status":1,"utc":"1994-11-06T08:49:37Z"}'
expect /nodate  '{"status":-2,"utc":"1970-01-01T00:00:00Z"}'
expect /nocomma '{"status":-2,"utc":"1970-01-01T00:00:00Z"}'
expect /garbage '{"status":-2,"utc":"1970-01-01T00:00:00Z"}'
expect /slow    '{"status":-3,"utc":"1970-01-01T00:00:00Z"}'
# Nothing listening on port 1.
got=$("$tool" time http://127.0.0.1:1/ 2>/dev/null)
if [[ $got != '{"status":-1,"utc":"1970-01-01T00:00:00Z"}' ]]; then
    echo "FAIL refused: got '$got'"
    failures=$((failures + 1))
else
    echo "ok   refused: $got"
fi
# A "now" answer: status 1 and a date of this century.
got=$("$tool" time "http://127.0.0.1:$port/date" 2>/dev/null)
if [[ $got =~ ^\{\"status\":1,\"utc\":\"20[0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]Z\"\}$ ]]; then
    echo "ok   /date: $got"
else
    echo "FAIL /date: got '$got'"
    failures=$((failures + 1))
fi
# Bad arguments are exit code 2.
"$tool" time ftp://127.0.0.1/ >/dev/null 2>&1
[[ $? -eq 2 ]] || { echo "FAIL: a non-web address is not refused"; failures=$((failures + 1)); }
exit $((failures > 0))
