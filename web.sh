#!/usr/bin/env bash
# Builds the game for the browser into build/web/ and prints that folder:
#   ./web.sh           install what the web build needs (Debian's emscripten and node-acorn), build the
#                      libraries from Debian's source packages once (a cache outside the tree, see
#                      scripts/web-deps.sh), then the game (okey101.js/.wasm/.data) and the node tool
#   ./web.sh --serve   the same, then serves build/web/ on 127.0.0.1 (PORT, default 8101) until stopped
# Any static web server can serve build/web/: .wasm as application/wasm, .webmanifest as
# application/manifest+json; no other headers (the build uses no threads, so no cross-origin isolation).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
serve=0
for a in "$@"; do
  case "$a" in
    --serve) serve=1 ;;
    *) echo "usage: ./web.sh [--serve]" >&2; exit 2 ;;
  esac
done

source scripts/packages.sh
ensure_packages emscripten node-acorn cmake ninja-build fonts-dejavu-core nlohmann-json3-dev libcli11-dev \
  libspdlog-dev libfmt-dev dpkg-dev python3
export NODE_PATH=/usr/share/nodejs
if command -v ccache >/dev/null; then
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/okey101/ccache}" CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
  launcher=()
fi

t0=$SECONDS
prefix="$(bash scripts/web-deps.sh | tail -n 1)"
echo "web libraries: $prefix ($((SECONDS - t0)) s)" >&2

# What the page loads into its file system: the assets at /assets, the fonts where the desktop finds them.
data=build/web-data
rm -rf "$data"
mkdir -p "$data/usr/share/fonts/truetype/dejavu"
cp -r assets "$data/assets"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
  "$data/usr/share/fonts/truetype/dejavu/"
# The hourly gift's clock: the page's own server (same origin, so its Date header can be read).
python3 - "$data/assets/settings.json" <<'PY'
import json, sys
p = sys.argv[1]
s = json.load(open(p, encoding="utf-8"))
s["internetTimeAddress"] = "./"
s["internetTimeAddressNote"] = "the web build asks the page's own server"
json.dump(s, open(p, "w", encoding="utf-8"), ensure_ascii=False, indent=2)
PY

t1=$SECONDS
emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DOKEY_BUILD_TESTS=OFF \
  -DOKEY_BUILD_BENCH=OFF -DOKEY_WEB_PREFIX="$prefix" -DOKEY_WEB_DATA="$PWD/$data" "${launcher[@]}" >/dev/null
cmake --build build/web-cmake --target okey101 okey101-tool -j "${WEB_JOBS:-$(nproc)}"
echo "game built ($((SECONDS - t1)) s)" >&2

out=build/web
rm -rf "$out"
mkdir -p "$out"
cp build/web-cmake/okey101.js build/web-cmake/okey101.wasm build/web-cmake/okey101.data "$out/"
cp build/web-cmake/okey101-tool.js build/web-cmake/okey101-tool.wasm "$out/"
cp web/index.html web/manifest.webmanifest "$out/"
cp assets/Localization/en-US.json assets/Localization/tr-TR.json "$out/"
node "$out/okey101-tool.js" icon 192 "$out/icon-192.png" >/dev/null
node "$out/okey101-tool.js" icon 256 "$out/icon-256.png" >/dev/null
# The service worker caches every file the page needs; its version changes with their contents.
files=(./ index.html manifest.webmanifest okey101.js okey101.wasm okey101.data en-US.json tr-TR.json icon-192.png icon-256.png)
version="$(cd "$out" && cat index.html manifest.webmanifest okey101.js okey101.wasm okey101.data | sha256sum | cut -c1-16)"
list="$(printf '"%s",' "${files[@]}")"
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|${list%,}|" web/sw.js >"$out/sw.js"
echo "$PWD/$out"

if ((serve)); then
  exec python3 scripts/web-serve.py "$out" "${PORT:-8101}"
fi
