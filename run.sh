#!/usr/bin/env bash
# Sets up what the game needs (Debian packages), builds it (the `default` preset, Release) and
# starts it. Arguments are passed to the game, e.g. ./run.sh --lang tr-TR --seed 42
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

source scripts/packages.sh
ensure_packages "${GAME_PACKAGES[@]}"
cmake --preset default >/dev/null
cmake --build --preset default --target okey101
exec ./build/release/okey101 "$@"
