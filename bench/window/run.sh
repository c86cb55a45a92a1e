#!/usr/bin/env bash
# Frame time of the driving scene "Map" (first level, traffic, three mirrors,
# HUD) at 1280x720 under Xvfb, against the one-shader floor (--bench-bare)
# drawing the same triangles, on all cores and on two (llvmpipe with two
# rasteriser threads on cores 0 and 1), in one run: render p50 / p99, the
# ratio to the floor, draw calls, fragment shader runs (Mesa's pipeline
# statistics) and fragments drawn (passing the depth test) per pass, peak
# memory, and the time to the first frame of the driving scene.
#   bench/window/run.sh [BUILD_DIR] [FRAMES]
# BENCH_TOWN=1 also times the synthetic busy town (make_town.py).
# Extra options for the game (e.g. a quality setting) go in BENCH_ARGS.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
frames="${2:-600}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
read -r -a extra <<<"${BENCH_ARGS:-}"

pin=()  # a command in front of the game: taskset for the two-core runs
run() {
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" "${pin[@]}" "$build/curbside" --save-dir "$work/save" \
    --window 1280x720 "$@" 2>/dev/null
}
drive() {
  rm -rf "$work/save"
  run --scene Map --store-set is_Tutorial_played_new=int:1 --level-index 0 --seed 1 "${extra[@]}" "$@"
}

field() { # field FILE LABEL N: the Nth word after LABEL's first line
  awk -v label="$2" -v n="$3" 'index($0, label) == 1 { sub(label, ""); split($0, w, " "); print w[n]; exit }' "$1"
}

drive --bench-frames "$frames" >"$work/full_all.txt"
drive --bench-frames "$frames" --bench-bare >"$work/bare_all.txt"
pin=(env LP_NUM_THREADS=2 taskset -c 0,1)
drive --bench-frames "$frames" >"$work/full_two.txt"
drive --bench-frames "$frames" --bench-bare >"$work/bare_two.txt"
pin=()
# The first frame is short and noisy on a shared machine: the median of three.
for i in 1 2 3; do drive --bench-frames 1 >"$work/first_$i.txt"; done
# (a build from before the counters refuses --bench-fragments: its run without)
drive --bench-frames 180 --bench-fragments >"$work/passes.txt" || drive --bench-frames 180 >"$work/passes.txt" || true

for f in full_all bare_all full_two bare_two; do
  echo "== $f"
  cat "$work/$f.txt"
done
echo "== draw calls, fragment runs and fragments drawn by pass (a run of its own: counting fragments slows the frames)"
grep -E "^(by pass|draw calls|fragment runs|fragments drawn) " "$work/passes.txt"
echo "== first frame of the driving scene (three runs of one frame)"
for i in 1 2 3; do grep -E "first frame|peak" "$work/first_$i.txt"; done

echo
echo "== summary: driving scene at 1280x720, render ms"
printf "%-10s %9s %9s %9s %9s %8s %8s %10s\n" cores p50 p99 floor_p50 floor_p99 ratio50 ratio99 peak_MiB
for c in all two; do
  p50=$(field "$work/full_$c.txt" rendering 2)
  p99=$(field "$work/full_$c.txt" rendering 8)
  b50=$(field "$work/bare_$c.txt" rendering 2)
  b99=$(field "$work/bare_$c.txt" rendering 8)
  mem=$(field "$work/full_$c.txt" "peak memory" 1)
  awk -v c="$c" -v a="$p50" -v b="$p99" -v x="$b50" -v y="$b99" -v m="$mem" \
    'BEGIN { printf "%-10s %9.1f %9.1f %9.1f %9.1f %8.2f %8.2f %10.1f\n", c, a, b, x, y, a / x, b / y, m }'
done
grep -E "^(by pass|draw calls|fragment runs|fragments drawn) " "$work/passes.txt"
echo "floor peak memory $(field "$work/bare_all.txt" "peak memory" 1) MiB"
first=$(for i in 1 2 3; do field "$work/first_$i.txt" "first frame" 1; done | sort -n | sed -n 2p)
echo "first frame $first ms after start (median of 3)"

if [ "${BENCH_TOWN:-0}" = 1 ]; then
  python3 "$here/make_town.py" "$repo/content" "$work/content"
  echo "== town, full renderer"
  run --content "$work/content" --bench-frames "$frames"
  echo "== town, baseline"
  run --content "$work/content" --bench-frames "$frames" --bench-bare
fi
