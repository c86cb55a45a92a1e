#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go
# to the game (e.g. ./tools/play.sh --headless --frames 600).
#
# The play build lives in build/ (the executable is build/curbside), without
# sanitizers; the test command builds in build-test/, so running the two in
# turn rebuilds neither. Only the game's executable is built here.
# CURBSIDE_JOBS sets the number of parallel compile jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -G Ninja -DCURBSIDE_SANITIZE=OFF "${launcher[@]}"
cmake --build build -j "${CURBSIDE_JOBS:-$(nproc)}" --target curbside
exec build/curbside "$@"
