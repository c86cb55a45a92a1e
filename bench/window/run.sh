#!/usr/bin/env bash
# Frame time of a busy town (houses, parked cars, trees, street lights, sun
# shadows, fog, sky, three mirrors, HUD) at 1280x720 under Xvfb, against the
# one-shader baseline drawing the same triangles; the driving scene's first
# level by day and at night (street, window and car lights), one after the
# other; time to the first frame of the loading scene; peak memory.
#   bench/window/run.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
frames="${2:-600}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/make_town.py" "$repo/content" "$work/content"
run() {
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" "$build/curbside" --save-dir "$work/save" \
    --window 1280x720 "$@" 2>/dev/null
}
echo "== town, full renderer"
run --content "$work/content" --bench-frames "$frames"
echo "== town, baseline"
run --content "$work/content" --bench-frames "$frames" --bench-bare
drive() {
  rm -rf "$work/save"
  run --scene Map --store-set is_Tutorial_played_new=int:1 --level-index 0 --seed 1 --bench-frames "$frames" "$@"
}
echo "== driving scene by day (--lighting 0)"
drive --lighting 0
echo "== driving scene at night (--lighting 2)"
drive --lighting 2
echo "== loading scene (first frame)"
run --bench-frames 1 | grep -E "first frame|peak"
