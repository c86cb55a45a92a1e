#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to
# the game (e.g. ./tools/play.sh --headless --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
# The game itself is built without sanitizers (the test command turns them on).
cmake -S . -B build -G Ninja -DCURBSIDE_SANITIZE=OFF
cmake --build build -j "$(nproc)"
exec build/curbside "$@"
