# Debian packages the project needs, and the install step shared by run.sh and test.sh.
# Sourced, not run.

GAME_PACKAGES=(g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libx11-dev fonts-dejavu-core
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libicu-dev libcli11-dev libspdlog-dev libfmt-dev
  libunwind-dev libnotify-bin systemd libsecret-1-dev zlib1g-dev
  googletest libgtest-dev libbenchmark-dev)

# The tests also talk to Mono's BinaryFormatter, fuzz with clang, drive a window under Xvfb, run a
# loopback web server (python3) for the internet time, and serve WebDAV on loopback with rclone for
# the cloud backup (openssl makes its certificate), behind nginx as a reverse proxy too.
TEST_PACKAGES=("${GAME_PACKAGES[@]}" xvfb xauth imagemagick xdotool mono-mcs mono-runtime clang libclang-rt-14-dev
  python3 rclone openssl nginx-light)
# Installing and packaging: the desktop-entry and metainfo validators, dpkg-shlibdeps for the package.
TEST_PACKAGES+=(desktop-file-utils appstream dpkg-dev)
# GNU time: the peak memory of a game run against hostile data-folder files.
TEST_PACKAGES+=(time)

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

