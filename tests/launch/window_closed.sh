#!/usr/bin/env bash
# The game's window destroyed from outside (as `xdotool windowclose` or a failing window manager
# does) ends the game as a quit does: exit 0, a log line that says so, and the game in progress kept
# for Continue. Runs the game in a real X window on a private Xvfb server; skipped (77) without one.
# usage: window_closed.sh OKEY101
set -u
game=$1
fail() { echo "FAIL: $*"; [[ -f ${log:-} ]] && tail -20 "$log"; exit 1; }
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: no xvfb-run or xdotool"; exit 77; }

# Under the sanitizers: the system's D-Bus library keeps a buffer for the process's lifetime.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/x11-lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/okey101"
echo '{"answered":true,"canRequestAds":true}' >"$data/okey101/consent.json"
echo '{"internetTimeAddress":"http://127.0.0.1:9/"}' >"$data/okey101/settings.json"
log="$data/okey101/okey101.log"

cat >"$data/inside.sh" <<'INSIDE'
set -u
XDG_DATA_HOME=$1 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$2" --scene game --seed 5 --size 800x600 >"$1/out.txt" 2>&1 &
pid=$!
wid=""
for _ in $(seq 1 300); do
  # The game's first turns are saved once the table is dealt.
  if [[ -f $1/okey101/game_in_progress.json ]]; then
    wid=$(xdotool search --pid "$pid" 2>/dev/null | head -1)
    [[ -n $wid ]] && break
  fi
  sleep 0.1
done
[[ -n $wid ]] || { echo "no window"; kill -9 "$pid"; exit 3; }
xdotool windowclose "$wid"
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "still running"; kill -9 "$pid"; exit 4; fi
wait "$pid"
echo "exit $?"
INSIDE
result=$(xvfb-run -a -s '-screen 0 1024x768x24' bash "$data/inside.sh" "$data" "$game" 2>&1)
[[ $result == *"exit 0"* ]] || fail "the game did not quit cleanly: $result $(tail -5 "$data/out.txt")"
grep -q "the game's window was closed from outside" "$log" || fail "no log line for the closed window"
[[ -f $data/okey101/game_in_progress.json ]] || fail "the game in progress was not kept"
echo "PASS: window closed from outside; the game quit with exit 0 and kept its game"
