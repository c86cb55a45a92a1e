#!/usr/bin/env bash
# Builds the browser build's libraries with emscripten from Debian's source
# packages, once, into CACHE/prefix-EMSCRIPTEN_VERSION:
#
#   tools/web/deps.sh CACHE
#
# SDL2 (static, no threads), SDL2_mixer (WAV, and Ogg Vorbis through its own
# stb_vorbis: the page's sounds are Ogg, tools/web/pack.py), Bullet (single
# precision like Debian's desktop build of it, no extras) and FreeType (no
# compressed or colour fonts: the game draws with plain TrueType faces).
# Emscripten's own ports of these download at build time, so they
# are never used. A library that is built already is not built again.
# The prefix is named after emscripten's version and this script's own
# hash: a change to how a library is built makes a new prefix, so a build
# that another work tree runs from the old one is never half overwritten.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:?usage: tools/web/deps.sh CACHE}
jobs=${CURBSIDE_JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

"$here/sources.sh" "$cache" libsdl2 libsdl2-mixer bullet freetype
version=$(emcc -dumpversion)-$(sha256sum "$here/deps.sh" | cut -c 1-8)
prefix=$cache/prefix-$version
mkdir -p "$prefix"
# One build of a prefix at a time; a second waits and then finds it built.
exec 9>"$prefix.lock"
flock 9
source_of() { compgen -G "$cache/src/$1-[0-9]*/" | head -n 1; }

# build NAME SOURCE CMAKE-OPTION...: configure, build and install one library.
build() {
  local name=$1 src=$2
  shift 2
  [ -f "$prefix/.built-$name" ] && return 0
  echo "web: building $name for the browser (once)" >&2
  local dir=$cache/build/$name-$version
  rm -rf "$dir"
  local log=$cache/build/$name-$version.log
  mkdir -p "$dir"
  if ! (emcmake cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
          -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
        cmake --build "$dir" -j "$jobs" && cmake --install "$dir") >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "web: building $name failed; the whole log is $log" >&2
    exit 1
  fi
  touch "$prefix/.built-$name"
}

build sdl2 "$(source_of libsdl2)" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build sdl2-mixer "$(source_of libsdl2-mixer)" \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB
build bullet "$(source_of bullet)" \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
  -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
build freetype "$(source_of freetype)" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
echo "$prefix"
