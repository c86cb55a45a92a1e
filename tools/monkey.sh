#!/usr/bin/env bash
# Starts the game headless in every scene of content/scenes/scene_list.json
# (then in every other scene file), each from an empty save, with --monkey
# feeding random touches, drags, taps on controls and keys for FRAMES frames
# (default 20000); the game's own controls take it from scene to scene (each
# line of the summary lists the scenes its run went on to). Runs the sanitizer build
# (build-test/, as tools/test.sh makes it) and fails on a crash, any
# sanitizer report or any "fault" line in a trace. Scene N of the list gets
# seed SEED+N (SEED default 1). Logs and traces stay in build-test/monkey/.
#
# Environment: MONKEY_BUILD (build folder), MONKEY_JOBS (runs at once).
set -euo pipefail
cd "$(dirname "$0")/.."

frames=${1:-20000}
seed=${2:-1}
build=${MONKEY_BUILD:-build-test}
jobs=${MONKEY_JOBS:-$(nproc)}
if [ ! -x "$build/curbside" ]; then
  echo "monkey: $build/curbside is not built (tools/test.sh builds it)"
  exit 2
fi

# The names of the list, in order (the first string is the "scenes" key),
# then the scene files the list does not name ("Customization").
mapfile -t scenes < <(grep -o '"[^"]*"' content/scenes/scene_list.json | sed '1d; s/^"//; s/"$//')
for file in content/scenes/*.json; do
  name=$(basename "$file" .json)
  if [ "$name" != scene_list ] && ! printf '%s\n' "${scenes[@]}" | grep -qxF "$name"; then scenes+=("$name"); fi
done
out="$build/monkey"
rm -rf "$out"
mkdir -p "$out"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local i=$1 name=$2 start=$SECONDS status=0
  "$build/curbside" --headless --save-dir "$out/save-$i" --scene "$name" --monkey $((seed + i)) \
    --frames "$frames" --trace "$out/$i.jsonl" >"$out/$i.log" 2>&1 || status=$?
  echo "$status $((SECONDS - start))" >"$out/$i.result"
}

echo "monkey: ${#scenes[@]} scenes, $frames frames each"
for i in "${!scenes[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$i" "${scenes[$i]}" &
done
wait

failed=0
for i in "${!scenes[@]}"; do
  read -r status took <"$out/$i.result"
  faults=$(grep -c '"event":"fault"' "$out/$i.jsonl" || true)
  loads=$(grep -c '"event":"scene_active"' "$out/$i.jsonl" || true)
  reports=$(grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$out/$i.log" || true)
  verdict=clean
  if [ "$status" -ne 0 ] || [ "$faults" -ne 0 ] || [ "$reports" -ne 0 ]; then
    verdict="FAILED (exit $status, $faults faults, $reports sanitizer reports; see $out/$i.log, $out/$i.jsonl)"
    failed=1
  fi
  # The scenes the run went on to, in the order it first reached them.
  reached=$(grep -o '"event":"scene_active".*"scene":"[^"]*"' "$out/$i.jsonl" | sed 's/.*"scene":"//; s/"$//' |
    awk -v first="${scenes[$i]}" '$0 != first && !seen[$0]++' | paste -sd, - || true)
  printf '  %-14s seed %-3s %5s s  %4s scene loads  %s  -> %s\n' "${scenes[$i]}" $((seed + i)) "$took" "$loads" \
    "$verdict" "${reached:-(stayed)}"
done
exit "$failed"
