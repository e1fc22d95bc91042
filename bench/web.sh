#!/usr/bin/env bash
# Measures the web build (bench/web_measure.mjs) in headless Chromium on loopback, and the same
# figures of the desktop build beside them. Run ./web.sh first; the desktop game is
# build/release/okey101 (./run.sh builds it) unless OKEY101 names another.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
modules="${OKEY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/okey101-web}/node"
[[ -d "$modules/node_modules/puppeteer-core" ]] ||
  (mkdir -p "$modules" && cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund puppeteer-core@21 >/dev/null)
log="$(mktemp)"
python3 scripts/web-serve.py build/web 0 >"$log" &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q "serving" "$log" && break; sleep 0.1; done
base="$(sed -n 's/.* at \(http[^ ]*\)$/\1/p' "$log")"
echo "== web (headless Chromium, software WebGL)"
NODE_PATH="$modules/node_modules" node bench/web_measure.mjs "$base" build/web

game="${OKEY101:-build/release/okey101}"
[[ -x "$game" ]] || { echo "no desktop game at $game"; exit 0; }
echo "== desktop ($game)"
# Start to the first drawn table frame: a headless run of one frame (software renderer), median of 10.
times=()
for i in $(seq 10); do
  d="$(mktemp -d)"
  s=$(date +%s%N)
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --scene game --seed $((6 + i)) --size 1280x720 \
    --frames 1 --data-dir "$d" >/dev/null 2>&1
  times+=($((($(date +%s%N) - s) / 1000000)))
  rm -rf "$d"
done
printf 'start to first table frame (headless, one frame): median %s ms\n' "$(printf '%s\n' "${times[@]}" | sort -n | sed -n 6p)"
# Idle at the dealt table in a real window (Xvfb): the process's CPU time over 10 s.
if command -v xvfb-run >/dev/null; then
  d="$(mktemp -d)"
  xvfb-run -a -s "-screen 0 1280x720x24" bash -c "
    '$game' --scene game --seed 7 --size 1280x720 --data-dir '$d' >/dev/null 2>&1 & pid=\$!
    sleep 6
    t0=\$(awk '{print \$14+\$15}' /proc/\$pid/stat); sleep 10; t1=\$(awk '{print \$14+\$15}' /proc/\$pid/stat)
    echo \"idle at the table (Xvfb window): \$(( (t1 - t0) * 10 )) ms CPU in 10 s = \$(( (t1 - t0) / 10 )).\$(( (t1 - t0) % 10 )) %\"
    kill \$pid; wait \$pid 2>/dev/null"
  rm -rf "$d"
fi
