#!/usr/bin/env bash
# Builds the C and C++ libraries the web build links, for WebAssembly, from Debian's own source
# packages (`apt-get source`, the versions the machine's archive gives) with Debian's emscripten.
# Each library is built once, for size (the page downloads it), into a folder keyed by the emscripten
# and source package versions and reused on later runs; a changed version builds that library and
# those after it again.
#
#   scripts/web-deps.sh            builds what is missing, then prints the prefix folder
#   WOBBET_WEB_DEPS=DIR            where the cache lives (default: ~/.cache/wobbet-web-deps, which the
#                                  web preset reads: its prefix link and emscripten.config)
#
# Source it (`. scripts/web-deps.sh env`) to get only the toolchain's environment (below).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=${WOBBET_WEB_DEPS:-$HOME/.cache/wobbet-web-deps}

# Bumped when a recipe below changes: every library is built again (the stamps hold it).
recipe=2
# The source packages, in build order (each may use the ones before it). The images are PNG and
# JPEG only, and text is shaped and drawn as on the desktop: SDL_ttf on FreeType and HarfBuzz.
packages=(zlib libpng1.6 libjpeg-turbo libzstd libspng pugixml box2d freetype harfbuzz libsdl2 libsdl2-image
          libsdl2-ttf)

web_env() {
  # Debian's node from another origin does not look in Debian's module folder, where emscripten's
  # acorn lives.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  # Debian's cache is frozen (read-only, all libraries prebuilt): a private config points at a
  # writable copy, so a library variant not prebuilt (a flag combination) can still be made.
  local emcache="$cache/emcache-$(emscripten_version)"
  if [ ! -f "$emcache/.copied" ]; then
    mkdir -p "$emcache"
    cp -a /usr/share/emscripten/cache/. "$emcache/"
    touch "$emcache/.copied"
  fi
  sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten > "$cache/emscripten.config"
  printf "\nCACHE = '%s'\n" "$emcache" >> "$cache/emscripten.config"
  export EM_CONFIG="$cache/emscripten.config"
  export EM_CACHE="$emcache"
}

emscripten_version() {
  dpkg-query -W -f='${Version}' emscripten | tr -c 'A-Za-z0-9.+\n-' '_'
}

install_tools() {
  local want=(emscripten dpkg-dev cmake ninja-build xz-utils)
  local missing=()
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# A deb-src line beside every deb line of the machine's own archive (nothing else is added).
ensure_sources() {
  if apt-get source -qq --print-uris zlib 2>/dev/null | grep -q '\.dsc'; then return 0; fi
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local f out=/etc/apt/sources.list.d/wobbet-deb-src
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case "$f" in *wobbet-deb-src*) continue ;; esac
    grep -q '^URIs:.*debian' "$f" || continue
    sed -e 's/^Types: deb$/Types: deb-src/' "$f" | $sudo tee -a "$out.sources" >/dev/null
    echo | $sudo tee -a "$out.sources" >/dev/null
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list | $sudo tee "$out.list" >/dev/null
  fi
  $sudo apt-get update -qq
}

# The .dsc version apt-get source would fetch now.
source_version() {
  apt-get source -qq --print-uris "$1" | awk '$2 ~ /\.dsc$/ {print $2}' | sed -e "s/^$1_//" -e 's/\.dsc$//' | head -1
}

cmake_build() {  # SOURCE_DIR BUILD_DIR [cmake options...]
  local src=$1 bld=$2
  shift 2
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$bld.log" 2>&1 ||
    { tail -30 "$bld.log"; return 1; }
  cmake --build "$bld" -j "${WOBBET_WEB_JOBS:-6}" >>"$bld.log" 2>&1 || { tail -30 "$bld.log"; return 1; }
  cmake --install "$bld" >>"$bld.log" 2>&1 || { tail -30 "$bld.log"; return 1; }
}

build_one() {  # PACKAGE SOURCE_DIR BUILD_DIR
  local p=$1 src=$2 bld=$3
  case "$p" in
    zlib)
      # Debian's tarball drops the files zlib's CMake list names for Windows: its own configure.
      (cd "$src" && CFLAGS=-Os emconfigure ./configure --static --prefix="$prefix" && emmake make -j "${WOBBET_WEB_JOBS:-6}" install) \
        >"$bld.log" 2>&1 || { tail -30 "$bld.log"; return 1; } ;;
    libpng1.6) cmake_build "$src" "$bld" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF ;;
    libjpeg-turbo)
      # No SIMD on wasm; the accurate integer transform gives the same pixels as the SIMD one.
      # CMake cannot read type sizes out of a wasm probe: given here (wasm32).
      cmake_build "$src" "$bld" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 ;;
    libzstd)
      cmake_build "$src/build/cmake" "$bld" -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_SHARED=OFF \
        -DZSTD_BUILD_TESTS=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF ;;
    libspng) cmake_build "$src" "$bld" -DSPNG_STATIC=ON -DBUILD_EXAMPLES=OFF ;;
    pugixml) cmake_build "$src" "$bld" -DPUGIXML_BUILD_TESTS=OFF ;;
    box2d) cmake_build "$src" "$bld" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF ;;
    freetype)
      # As Debian builds it, less what only colour emoji and compressed web fonts need.
      cmake_build "$src" "$bld" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON ;;
    harfbuzz)
      cmake_build "$src" "$bld" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
        -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF ;;
    libsdl2)
      # Surfaces, the software renderer and the RW streams are what the game uses of it.
      cmake_build "$src" "$bld" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
        -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF ;;
    libsdl2-image)
      # As Debian's: libpng and libjpeg decode, not the bundled stb_image.
      cmake_build "$src" "$bld" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF ;;
    libsdl2-ttf)
      cmake_build "$src" "$bld" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF ;;
    *) echo "web-deps: no recipe for $p"; return 1 ;;
  esac
}

main() {
  install_tools
  web_env
  ensure_sources
  prefix="$cache/$(emscripten_version)/prefix"
  local work="$cache/$(emscripten_version)/work" stamps="$cache/$(emscripten_version)/stamps"
  mkdir -p "$prefix" "$work" "$stamps"
  local p v rebuild=0
  for p in "${packages[@]}"; do
    v=$(source_version "$p")
    [ -n "$v" ] || { echo "web-deps: the archive has no source package $p"; return 1; }
    # A rebuilt library rebuilds everything after it: they were made against it.
    if [ $rebuild -eq 0 ] && [ "$(cat "$stamps/$p" 2>/dev/null)" = "$v recipe $recipe" ]; then continue; fi
    rebuild=1
    echo "web-deps: building $p $v for wasm" >&2
    rm -rf "$work/$p" && mkdir -p "$work/$p"
    (cd "$work/$p" && apt-get source -qq "$p" >/dev/null 2>&1) || { echo "web-deps: apt-get source $p failed"; return 1; }
    local src
    src=$(find "$work/$p" -mindepth 1 -maxdepth 1 -type d | head -1)
    build_one "$p" "$src" "$work/$p/build" || { echo "web-deps: $p failed (log $work/$p/build.log)"; return 1; }
    echo "$v recipe $recipe" > "$stamps/$p"
    rm -rf "$src"
  done
  # The web preset finds the current one here.
  ln -sfn "$prefix" "$cache/prefix"
  echo "$prefix"
}

if [ "${1:-}" = env ]; then
  web_env
else
  main
fi
