#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, SDL2_ttf with FreeType, SDL2_mixer, SDL2_image,
# zlib, OpenSSL's libcrypto) for WebAssembly from Debian's own source packages, with emcmake.
# The sources come through a private apt configuration (the system's sources stay untouched).
# Everything lands in a cache outside the source tree, keyed by this script and the compiler:
#   ${OKEY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/okey101-web}/<key>/prefix
# A finished key is reused as it is; prints the prefix on its last line.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

export NODE_PATH=/usr/share/nodejs
emver="$(emcc --version | head -n 1 | sed -E 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/')"
recipe="$(sha256sum "$here/web-deps.sh" | cut -c1-12)"
root="${OKEY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/okey101-web}"
key="em${emver}-${recipe}"
top="$root/$key"
prefix="$top/prefix"
jobs="${WEB_JOBS:-$(nproc)}"
# Emscripten's system libraries come prebuilt with the Debian package (its cache is frozen).


if [[ -f "$top/done" ]]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$top/src" "$top/build" "$prefix"
log="$top/build.log"
echo "Building the web libraries into $top (log: $log)" >&2

# --- Debian source packages, through a private apt configuration ---
apt_dir="$top/apt"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
# The system's own Debian mirror, as its sources name it.
uri="$(grep -hE '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' | grep -v security | head -n 1)"
[[ -n "$uri" ]] || uri="$(grep -hE '^deb ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}' | head -n 1)"
[[ -n "$uri" ]] || { echo "no Debian mirror found in the system's apt sources" >&2; exit 1; }
cat >"$apt_dir/sources/web.sources" <<SRC
Types: deb-src
URIs: $uri
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
packages=(zlib freetype libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image openssl)
(
  cd "$top/src"
  if ! ls ./*.dsc >/dev/null 2>&1; then
    apt-get "${apt_opts[@]}" update >>"$log" 2>&1
    apt-get "${apt_opts[@]}" source --download-only "${packages[@]}" >>"$log" 2>&1
  fi
  for dsc in ./*.dsc; do
    name="$(basename "$dsc" .dsc)"
    [[ -d "$name" ]] || dpkg-source --no-check -x "$dsc" "$name" >>"$log" 2>&1
  done
)
src_of() { find "$top/src" -maxdepth 1 -type d -name "$1_*" | head -n 1; }
ls "$top/src"/*.dsc | xargs -n1 basename >"$prefix/sources.txt"

cm=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
build_cmake() {  # name source-dir options...
  local name="$1" dir="$2"
  shift 2
  echo "  $name" >&2
  emcmake cmake -S "$dir" -B "$top/build/$name" "${cm[@]}" "$@" >>"$log" 2>&1
  cmake --build "$top/build/$name" -j "$jobs" >>"$log" 2>&1
  cmake --install "$top/build/$name" >>"$log" 2>&1
}

# zlib: the screenshot writer's deflate (the static library and its two headers only).
echo "  zlib" >&2
z="$(src_of zlib)"
mkdir -p "$top/build/zlib" "$prefix/lib" "$prefix/include"
for c in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
  emcc -O2 -c "$z/$c.c" -o "$top/build/zlib/$c.o" >>"$log" 2>&1
done
emar rcs "$prefix/lib/libz.a" "$top/build/zlib"/*.o
cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"

# FreeType reads gzip-packed fonts with the zlib above (its own copy would clash with it).
build_cmake freetype "$(src_of freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
build_cmake sdl2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_cmake sdl2_ttf "$(src_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build_cmake sdl2_mixer "$(src_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
build_cmake sdl2_image "$(src_of libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF

# OpenSSL: only libcrypto (the deal seal's SHA-256, the earlier app's AES file key, base64).
echo "  openssl (libcrypto)" >&2
o="$(src_of openssl)"
(
  cd "$o"
  ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-async no-sock no-tests \
    no-ui-console no-afalgeng no-secure-memory no-stdio --prefix="$prefix" --libdir=lib \
    CC=emcc AR=emar RANLIB=emranlib CFLAGS=-O2 >>"$log" 2>&1
  make -j "$jobs" build_generated >>"$log" 2>&1
  make -j "$jobs" libcrypto.a >>"$log" 2>&1
  cp libcrypto.a "$prefix/lib/"
  mkdir -p "$prefix/include/openssl"
  cp include/openssl/*.h "$prefix/include/openssl/"
)

# Header-only libraries, from the system's Debian packages (portable headers only).
for d in nlohmann CLI fmt spdlog; do
  rm -rf "${prefix:?}/include/$d"
  cp -r "/usr/include/$d" "$prefix/include/$d"
done

touch "$top/done"
echo "$prefix"
