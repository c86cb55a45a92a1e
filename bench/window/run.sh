#!/usr/bin/env bash
# Frame time of every scene a player sees, at 1280x720 in a window under
# Xvfb, against the renderer's floor (--bench-bare: the same cameras, culled
# objects, render scale, mirror schedule and HUD quads, drawn with one
# trivial shader), in one unattended run:
#   scenes    Loading, Main_Menu (held: hold_scenes.py keeps them from moving
#             on), Garage, Customization, Card_Scene_1, Map by day, in the
#             evening and at night (the first level, traffic, three mirrors,
#             HUD), Win_Scene
#   levels    AUTO and each fixed level (LOW, MEDIUM, HIGH)
#   cores     all, and two (llvmpipe with two rasteriser threads on cores 0
#             and 1)
# It prints one table: render p50 / p99 and the floor's, their ratios,
# draw calls, fragments drawn (passing the depth test; a run of its own on
# all cores, since counting slows the frames), peak memory and the floor's,
# and where AUTO settled; then the driving scene's fragment runs by pass and
# its first frame (median of three runs). The floor of an AUTO run holds
# the quality the game's run ended at, so both draw the same.
#   bench/window/run.sh [BUILD_DIR] [FRAMES]
# BENCH_SCENES and BENCH_LEVELS (space-separated names) and BENCH_CORES
# ("all two") pick a part of the table; BENCH_ARGS adds options to every
# run. BENCH_TOWN=1 also times the synthetic busy town (make_town.py).
# About 20-25 minutes for the whole table with the default 600 frames.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
frames="${2:-600}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
read -r -a extra <<<"${BENCH_ARGS:-}"
scenes=(${BENCH_SCENES:-Loading Main_Menu Garage Customization Card_Scene_1 Map-day Map-evening Map-night Win_Scene})
levels=(${BENCH_LEVELS:-AUTO LOW MEDIUM HIGH})
cores=(${BENCH_CORES:-all two})
python3 "$here/hold_scenes.py" "$repo/content" "$work/content"
started=$(date +%s)
echo "start $(date -u +%H:%M:%S) UTC, load $(cut -d' ' -f1-3 /proc/loadavg)"

pin=()  # a command in front of the game: taskset for the two-core runs
run() {
  rm -rf "$work/save"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" "${pin[@]}" "$build/curbside" --save-dir "$work/save" \
    --content "$work/content" --window 1280x720 --run-unfocused "$@" "${extra[@]}" 2>/dev/null
}
scene_args() { # the game's options for a table row's scene
  local played=(--store-set is_Tutorial_played_new=int:1)
  case "$1" in
    Map-day) echo --scene Map "${played[@]}" --level-index 0 --seed 1 --lighting 0 ;;
    Map-evening) echo --scene Map "${played[@]}" --level-index 0 --seed 1 --lighting 1 ;;
    Map-night) echo --scene Map "${played[@]}" --level-index 0 --seed 1 --lighting 2 ;;
    *) echo --scene "$1" "${played[@]}" ;;
  esac
}
level_args() {
  case "$1" in
    LOW) echo --store-set Graphics_Quality=int:0 ;;
    MEDIUM) echo --store-set Graphics_Quality=int:1 ;;
    HIGH) echo --store-set Graphics_Quality=int:2 ;;
    *) echo ;;
  esac
}
field() { # field FILE LABEL N: the Nth word after LABEL's first line
  awk -v label="$2" -v n="$3" 'index($0, label) == 1 { sub(label, ""); split($0, w, " "); print w[n]; exit }' "$1"
}

for c in "${cores[@]}"; do
  if [ "$c" = two ]; then pin=(env LP_NUM_THREADS=2 taskset -c 0,1); else pin=(); fi
  for s in "${scenes[@]}"; do
    for l in "${levels[@]}"; do
      read -r -a args <<<"$(scene_args "$s") $(level_args "$l")"
      run "${args[@]}" --bench-frames "$frames" >"$work/$s.$l.$c.game" || true
      # The floor draws what the game ended at (AUTO moves with the frame time).
      read -r -a held <<<"$(field "$work/$s.$l.$c.game" quality 1 | sed 's/^/--bench-quality /')"
      run "${args[@]}" "${held[@]}" --bench-frames "$frames" --bench-bare >"$work/$s.$l.$c.floor" || true
      if [ "$c" = "${cores[0]}" ]; then
        run "${args[@]}" "${held[@]}" --bench-frames 180 --bench-fragments >"$work/$s.$l.frags" || true
      fi
    done
  done
done
for i in 1 2 3; do
  read -r -a args <<<"$(scene_args Map-day)"
  run "${args[@]}" --bench-frames 1 >"$work/first_$i.txt" || true
done

echo "end $(date -u +%H:%M:%S) UTC, load $(cut -d' ' -f1-3 /proc/loadavg), $(( ($(date +%s) - started) / 60 )) min"
echo
echo "render ms at 1280x720; floor = the same draws with one trivial shader; fragments drawn in millions a frame"
printf "%-13s %-6s %-5s %7s %7s %7s %7s %6s %6s %6s %7s %8s %8s  %s\n" scene level cores p50 p99 floor50 floor99 \
  ratio50 ratio99 draws frags_M peak_MiB floor_MiB "AUTO at (scale,shadows,mirrors)"
for c in "${cores[@]}"; do
  for s in "${scenes[@]}"; do
    for l in "${levels[@]}"; do
      g="$work/$s.$l.$c.game" f="$work/$s.$l.$c.floor"
      p50=$(field "$g" rendering 2) p99=$(field "$g" rendering 8)
      b50=$(field "$f" rendering 2) b99=$(field "$f" rendering 8)
      # draw calls a frame, the HUD's among them
      draws=$(grep -E "^draw calls .* a frame" "$g" 2>/dev/null | awk '{print $3}')
      mem=$(field "$g" "peak memory" 1) bmem=$(field "$f" "peak memory" 1)
      frags=$(grep -E "^fragments drawn " "$work/$s.$l.frags" 2>/dev/null | awk '{print $3}')
      state=$(field "$g" quality 1)
      awk -v s="$s" -v l="$l" -v c="$c" -v a="${p50:-0}" -v b="${p99:-0}" -v x="${b50:-0}" -v y="${b99:-0}" \
        -v d="${draws:--}" -v fr="${frags:--}" -v m="${mem:-0}" -v bm="${bmem:-0}" -v q="${state:--}" 'BEGIN {
          r50 = x > 0 ? a / x : 0; r99 = y > 0 ? b / y : 0
          printf "%-13s %-6s %-5s %7.1f %7.1f %7.1f %7.1f %6.2f %6.2f %6s %7s %8.1f %8.1f  %s\n",
            s, l, c, a, b, x, y, r50, r99, d, fr, m, bm, (l == "AUTO" ? q : "")
        }'
    done
  done
done
echo
echo "driving scene by day, ${levels[0]}, draw calls and fragments by pass:"
grep -E "^(draw calls|fragment runs|fragments drawn) " "$work/Map-day.${levels[0]}.frags" 2>/dev/null || true
first=$(for i in 1 2 3; do field "$work/first_$i.txt" "first frame" 1; done | sort -n | sed -n 2p)
echo "first frame of the driving scene ${first:-?} ms after start (median of 3)"

if [ "${BENCH_TOWN:-0}" = 1 ]; then
  python3 "$here/make_town.py" "$repo/content" "$work/town"
  pin=()
  echo "== town, full renderer"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" "$build/curbside" --save-dir "$work/save" \
    --content "$work/town" --window 1280x720 --bench-frames "$frames" 2>/dev/null
  echo "== town, floor"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" "$build/curbside" --save-dir "$work/save" \
    --content "$work/town" --window 1280x720 --bench-frames "$frames" --bench-bare 2>/dev/null
fi
