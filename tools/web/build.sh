#!/usr/bin/env bash
# Builds the game for web browsers: build-web/curbside.html with its
# curbside.js, curbside.wasm and curbside.data (the content and the UI font,
# made smaller by tools/web/pack.py), and beside them the service worker
# sw.js, the manifest, the icons and .br and .gz copies (tools/web/site.py).
# Installs what is missing (tools/install-deps.sh web) and builds SDL2,
# SDL2_mixer, Bullet and FreeType for the browser once, from Debian's source packages,
# into a cache folder outside the source tree that later builds reuse:
# $CURBSIDE_WEB_CACHE, by default ~/.cache/curbside-web.
# CURBSIDE_JOBS sets the number of parallel compile jobs (default 4).
#
# Serve build-web/ with tools/web/serve.py and open curbside.html (README.md,
# "In a web browser").
set -euo pipefail
cd "$(dirname "$0")/../.."
./tools/install-deps.sh web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's JavaScript tools need Debian's node modules
cache=${CURBSIDE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/curbside-web}
jobs=${CURBSIDE_JOBS:-4}
prefix=$(CURBSIDE_JOBS=$jobs tools/web/deps.sh "$cache" | tail -n 1)
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DCURBSIDE_WEB_PREFIX="$prefix" \
  -DCURBSIDE_TESTS=OFF -DCURBSIDE_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-web -j "$jobs" --target curbside
ls -l build-web/curbside.html build-web/curbside.js build-web/curbside.wasm build-web/curbside.data build-web/sw.js
