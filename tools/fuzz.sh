#!/usr/bin/env bash
# Builds the fuzzers (fuzz/, with clang-14, in build-fuzz/) and runs each of
# them for SECONDS (default 60), side by side, seeded from the content:
#   store      prefs.json as the save store reads it, with the game's key
#              schema (fuzz/seeds/store: a first-run save, every type,
#              values of the wrong type)
#   scene      scene files, templates and records (content/scenes, content/resources)
#   animation  animation controllers and their clips (content/resources/Animations)
#   script     input script files (the tests' scripts, fuzz/seeds/script)
# Every harness reads its input from a file, through the game's one file
# reader (platform::read_file).
# What a fuzzer learns stays in build-fuzz/corpus/ for the next run. A crash,
# a hang or a broken promise is kept as build-fuzz/crashes/<fuzzer>-...; the
# script then fails. Replay one with: build-fuzz/fuzz_<fuzzer> FILE
#
# Environment: FUZZ_BUILD (build folder), FUZZ_JOBS (build jobs).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${FUZZ_BUILD:-build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}
fuzzers=(store scene animation script)

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CXX=${CXX_FUZZ:-clang++-14} cmake -S fuzz -B "$build" -G Ninja "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

# Seeds, made afresh from the content each run; small files only, so the
# fuzzers work on inputs of a size they can change quickly.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{store,scene,animation,script} "$build/crashes" "$build/logs"
for f in "${fuzzers[@]}"; do mkdir -p "$build/corpus/$f"; done
cp fuzz/seeds/store/* "$seeds/store/"
find content/scenes content/resources -name '*.json' -size -48k -print0 |
  while IFS= read -r -d '' file; do cp "$file" "$seeds/scene/$(echo "${file#content/}" | tr '/ ' '__')"; done
cp content/resources/Animations/*.json "$seeds/animation/"
find tests fuzz/seeds/script -name '*.script' -exec cp {} "$seeds/script/" \;

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

echo "fuzzing ${fuzzers[*]} for ${seconds} s each"
pids=()
for f in "${fuzzers[@]}"; do
  "$build/fuzz_$f" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$f-" "$build/corpus/$f" "$seeds/$f" >"$build/logs/$f.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!fuzzers[@]}"; do
  f=${fuzzers[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$f.log")
  took=$(sed -n 's/.*Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$build/logs/$f.log")
  if [ "$status" -eq 0 ]; then
    printf '  %-10s %6s s  %9s runs  no crash\n' "$f" "${took:-?}" "${runs:-?}"
  else
    failed=1
    printf '  %-10s FAILED (exit %s); log %s, input in %s\n' "$f" "$status" "$build/logs/$f.log" "$build/crashes/"
    grep -m 3 -E 'ERROR: |runtime error|SUMMARY' "$build/logs/$f.log" | sed 's/^/    /' || true
  fi
done
exit "$failed"
