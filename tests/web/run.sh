#!/usr/bin/env bash
# The web build's tests, one step of ./test.sh: builds build/web/ with ./web.sh, checks that the
# node build of okey101-tool replays the recorded seeded games exactly as the desktop tool does and
# reads the internet time as it does, then drives the game in Debian's Chromium (puppeteer-core, installed into a cache outside the
# tree; it downloads no browser). Skips, with a message, only where emscripten cannot be installed.
# usage: tests/web/run.sh [NATIVE_OKEY101]   (the desktop game, for the reference screenshot)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
native="${1:-}"
source scripts/packages.sh
if ! (ensure_packages emscripten node-acorn chromium) >/tmp/okey-web-packages.log 2>&1; then
  if ! command -v emcc >/dev/null; then
    echo "SKIP: web tests: emscripten cannot be installed here ($(tail -n 1 /tmp/okey-web-packages.log))"
    exit 0
  fi
  echo "web tests: chromium could not be installed: $(tail -n 1 /tmp/okey-web-packages.log)"
  exit 1
fi
export NODE_PATH=/usr/share/nodejs
status=0
passed=0 failed=0
step() {  # name command...
  local name="$1" t=$SECONDS
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "web: $name passed ($((SECONDS - t)) s)"
  else
    failed=$((failed + 1))
    status=1
    echo "web: $name FAILED ($((SECONDS - t)) s)"
  fi
}

t=$SECONDS
if ! ./web.sh >/tmp/okey-web-build.log 2>&1; then
  tail -n 40 /tmp/okey-web-build.log
  echo "web: the web build failed"
  echo "0 passed, 1 failed"
  exit 1
fi
grep -E "^(web libraries|game built)" /tmp/okey-web-build.log
echo "web: build/web ready ($((SECONDS - t)) s)"

# The node tool prints exactly the recorded round lines (the desktop tool's, see tests/data/sim/).
tool="$(mktemp)"
trap 'rm -f "$tool"' EXIT
printf '#!/bin/sh\nexec node "%s/build/web/okey101-tool.js" "$@"\n' "$root" >"$tool"
chmod +x "$tool"
step "node tool seed 1905" bash tests/tool/simulate_replay.sh "$tool" tests/data/sim/seed1905_normal_60x3.txt \
  --seed 1905 --games 60 --rounds 3
step "node tool seed 7 folding" bash tests/tool/simulate_replay.sh "$tool" tests/data/sim/seed7_folding_30x5.txt \
  --seed 7 --games 30 --rounds 5 --type Folding
# The internet time under node (the fetch answered on node's event loop): the desktop tool's statuses.
step "node tool time" bash tests/tool/time_statuses.sh "$tool" tests/data/http/time_server.py

# The browser: puppeteer-core from npm, kept with the web libraries' cache.
modules="${OKEY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/okey101-web}/node"
if [[ ! -d "$modules/node_modules/puppeteer-core" ]]; then
  mkdir -p "$modules"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund puppeteer-core@21 >/dev/null 2>&1) ||
    { echo "web: puppeteer-core could not be installed"; echo "$passed passed, $((failed + 1)) failed"; exit 1; }
fi
export NODE_PATH="$modules/node_modules:/usr/share/nodejs"
export OKEY_WEB_DIR="$root/build/web"
if [[ -n "$native" && -x "$native" ]]; then
  ref="$(mktemp -d)"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$native" --headless --scene game --seed 7 --size 1280x720 \
    --frames 300 --screenshot "$ref/native.png" --data-dir "$ref/data" >/dev/null 2>&1 &&
    export OKEY_NATIVE_SHOT="$ref/native.png"
fi
t=$SECONDS
node --test tests/web/ 2>&1 | tee /tmp/okey-web-browser.log | grep -E "^# (pass|fail)|^not ok|^ok|similar|ms$" || true
grep -q "^# fail 0" /tmp/okey-web-browser.log || { status=1; tail -n 60 /tmp/okey-web-browser.log; }
browser_pass=$(sed -n 's/^# pass //p' /tmp/okey-web-browser.log)
browser_fail=$(sed -n 's/^# fail //p' /tmp/okey-web-browser.log)
passed=$((passed + ${browser_pass:-0}))
failed=$((failed + ${browser_fail:-1}))
echo "web: browser tests ($((SECONDS - t)) s)"
echo "web: $passed passed, $failed failed"
exit "$status"
