#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors, and runs every test. This is
# what CI runs (.ci/run).
#
# The test build lives in build-test/, apart from the play build (build/), and
# has its own sanitized executable (build-test/curbside), which the tests run.
# The benchmarks are not part of it: they measure the play build
# (cmake --build build --target curbside_bench).
# CURBSIDE_JOBS sets the number of parallel compile and test jobs (default:
# one per core).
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
