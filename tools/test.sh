#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors, runs every test, and then a
# short round of the robustness suites: the fuzzers (tools/fuzz.sh, 6 s each,
# in their own clang build) and the monkey over every scene (tools/monkey.sh,
# 2000 frames each, in this build). This is what CI runs (.ci/run).
#
# The test build lives in build-test/, apart from the play build (build/), and
# has its own sanitized executable (build-test/curbside), which the tests run.
# The benchmarks are not part of it: they measure the play build
# (cmake --build build --target curbside_bench).
# CURBSIDE_JOBS sets the number of parallel compile and test jobs (default:
# one per core); FUZZ_SECONDS and MONKEY_FRAMES set the rounds (0 leaves one
# out).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
jobs=${CURBSIDE_JOBS:-$(nproc)}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-test -G Ninja -DCURBSIDE_SANITIZE=ON -DCURBSIDE_WERROR=ON "${launcher[@]}"
cmake --build build-test -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build-test --output-on-failure -j "$jobs"
fuzz_seconds=${FUZZ_SECONDS:-6}
monkey_frames=${MONKEY_FRAMES:-2000}
if [ "$fuzz_seconds" -gt 0 ]; then FUZZ_JOBS=$jobs ./tools/fuzz.sh "$fuzz_seconds"; fi
if [ "$monkey_frames" -gt 0 ]; then MONKEY_BUILD=build-test MONKEY_JOBS=$jobs ./tools/monkey.sh "$monkey_frames"; fi
