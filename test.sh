#!/usr/bin/env bash
# Sets up what the tests need (Debian packages), builds everything with address and
# undefined-behaviour sanitizers (the `asan` preset) and runs every test with CTest, headless.
# Then, when the fuzz targets exist, runs them for 30 seconds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

PACKAGES=(g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev fonts-dejavu-core
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libicu-dev libcli11-dev libspdlog-dev libfmt-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth imagemagick xdotool mono-mcs mono-runtime clang libclang-rt-14-dev)

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]} == 0)) && return 0
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null && { [[ -t 0 ]] || sudo -n true 2>/dev/null; }; then
      sudo=(sudo)
    else
      echo "Missing Debian packages: ${missing[*]}" >&2
      echo "Install them with:" >&2
      echo "  sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -o DPkg::Lock::Timeout=600
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 "${missing[@]}"
}

ensure_packages "${PACKAGES[@]}"
cmake --preset asan >/dev/null
cmake --build --preset asan

# No display, no sound card, no user profile: tests run the same everywhere.
export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
XDG_DATA_HOME="$(mktemp -d)"
export XDG_DATA_HOME
log="$(mktemp)"
trap 'rm -rf "$XDG_DATA_HOME" "$log"' EXIT

set +e
ctest --test-dir build/asan --output-on-failure -j "$(nproc)" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e

if [[ -f tests/fuzz/run.sh ]]; then
  echo "Fuzzing for 30 seconds"
  bash tests/fuzz/run.sh 30 || status=1
  # The run closes with the test summary.
  grep -E "tests passed|tests failed" "$log" | tail -n 1
fi
exit "$status"
