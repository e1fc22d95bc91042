#!/usr/bin/env bash
# Started with no display to open a window on (DISPLAY names no server, no Wayland), the game
# must not fall back to drawing nowhere and run unseen, holding its data folder: it says why and
# exits 1 at once, and the folder is free for the next start.
# usage: no_display.sh OKEY101
set -u
game=$1
fail() { echo "FAIL: $*"; cat "$out"; exit 1; }
data=$(mktemp -d)
out="$data/out.txt"
trap 'rm -rf "$data"' EXIT

env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:4711 SDL_AUDIODRIVER=dummy \
  timeout 60 "$game" --data-dir "$data" --scene menu >"$out" 2>&1
status=$?
((status != 124)) || fail "the game kept running with no display"
((status == 1)) || fail "exit $status, expected 1"
grep -q "no display to open the game's window on" "$out" || fail "no line saying why"
grep -q "no display to open the game's window on" "$data/okey101.log" || fail "the log does not say why"

# Asked for explicitly, a run without a window still works, and the folder is not held.
timeout 120 "$game" --headless --data-dir "$data" --scene menu --frames 5 >"$out" 2>&1 ||
  fail "a headless start after it failed"
echo "ok: no display, exit 1 with the reason; the folder stays free"
