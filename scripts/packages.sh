# Debian packages the project needs, and the install step shared by run.sh and test.sh.
# Sourced, not run.

# What the game needs: to build it (compiler, build tools, the libraries and their headers) and,
# at run time, the font, notify-send and systemd's user timers for the return reminders (without
# them the game runs and says that reminders are not available).
GAME_PACKAGES=(g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libx11-dev fonts-dejavu-core
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libicu-dev libcli11-dev libspdlog-dev libfmt-dev
  libunwind-dev libnotify-bin systemd libsecret-1-dev zlib1g-dev)

# What only the tests need, on top of the game's: GoogleTest and Google Benchmark; ccache to keep
# compiled objects between runs; Mono's
# BinaryFormatter to talk to; clang for the second build and the fuzzing; Xvfb, xauth, ImageMagick
# and xdotool to drive a real window; python3 for a loopback web server (the internet time) and the
# skip report; rclone serving WebDAV on loopback for the cloud backup (openssl makes its
# certificate), behind nginx as a reverse proxy too; GNU time for the peak memory of a game run
# against hostile data-folder files; and, for installing and packaging, the desktop-entry and metainfo validators and
# dpkg-shlibdeps.
TEST_ONLY_PACKAGES=(googletest libgtest-dev libbenchmark-dev ccache
  mono-mcs mono-runtime clang libclang-rt-14-dev
  xvfb xauth imagemagick xdotool
  python3 rclone openssl nginx-light time
  desktop-file-utils appstream dpkg-dev)
TEST_PACKAGES=("${GAME_PACKAGES[@]}" "${TEST_ONLY_PACKAGES[@]}")

# Installs the missing ones with apt-get (as root or with sudo); otherwise prints the command.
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

