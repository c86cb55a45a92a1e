#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then a short round of the
# robustness suites: the fuzzers (tools/fuzz.sh, 6 s each) and the monkey
# over every scene (tools/monkey.sh, 2000 frames each). FUZZ_SECONDS and
# MONKEY_FRAMES change the rounds; 0 leaves a suite out.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCURBSIDE_SANITIZE=ON
cmake --build build -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build --output-on-failure -j "$jobs"
fuzz_seconds=${FUZZ_SECONDS:-6}
monkey_frames=${MONKEY_FRAMES:-2000}
if [ "$fuzz_seconds" -gt 0 ]; then ./tools/fuzz.sh "$fuzz_seconds"; fi
if [ "$monkey_frames" -gt 0 ]; then ./tools/monkey.sh "$monkey_frames"; fi
