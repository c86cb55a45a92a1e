#!/usr/bin/env bash
# Takes a screenshot of every level of the driving scene at its start, in a
# window under Xvfb: OUT/D-I.png for each level file content/levels/D-I-*.json.
#
#   tools/level-shots.sh OUT [WxH]        (default 1920x1080)
#
# Uses build/curbside (CURBSIDE=path overrides it); --level-index picks the
# level of each difficulty.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: tools/level-shots.sh OUT [WxH]}
size=${2:-1920x1080}
game=${CURBSIDE:-build/curbside}
command -v xvfb-run >/dev/null || { echo "level-shots: xvfb-run is not installed" >&2; exit 2; }
[ -x "$game" ] || { echo "level-shots: $game is not built" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One start on a fresh save, shot at frame 90 (the HUD has settled).
shot() {
  local file=$1
  shift
  rm -rf "$work/save"
  xvfb-run -a -s "-screen 0 ${size}x24" "$game" --save-dir "$work/save" --scene Map --window "$size" \
    --run-unfocused --screenshot "$file" --at-frame 90 "$@" >/dev/null 2>&1
  echo "$file"
}

for level in content/levels/[0-9]-[0-9]*-*.json; do
  name=$(basename "$level")
  d=${name%%-*}
  rest=${name#*-}
  i=${rest%%-*}
  [ -f "$out/$d-$i.png" ] && continue
  if [ "$d" = 0 ]; then
    shot "$out/0-0.png"
  else
    shot "$out/$d-$i.png" --level-index "$i" --store-set is_Tutorial_played_new=int:1 \
      --store-set "Selected_Level_Difficulty=int:$d"
  fi
done
