#!/usr/bin/env bash
# Tests the browser build in headless Chromium with touch, at a phone's
# screen size and at 1920x1080 (tools/web/test.mjs says what it checks), and
# prints the page's download size and its time to the first frame. Build
# the page first with tools/web/build.sh.
#
# Installs what is missing: Chromium (Debian's), puppeteer-core from the npm
# registry into tools/web/node_modules (it drives the chromium on PATH and
# never downloads a browser), and the desktop game in build/ (as
# tools/play.sh builds it), whose save texts the page must match.
# Screenshots go to build-web/shots/. CHROMIUM=path picks another browser.
set -euo pipefail
cd "$(dirname "$0")/../.."
./tools/install-deps.sh web
if [ ! -f build-web/curbside.html ]; then
  echo "web: build-web/curbside.html is not built; run tools/web/build.sh first" >&2
  exit 2
fi
(
  cd tools/web
  if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
  fi
)
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -G Ninja -DCURBSIDE_SANITIZE=OFF "${launcher[@]}" >/dev/null
cmake --build build -j "${CURBSIDE_JOBS:-4}" --target curbside >/dev/null
exec node tools/web/test.mjs "$@"
