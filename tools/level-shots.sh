#!/usr/bin/env bash
# Takes a screenshot of every level of the driving scene at its start, in a
# window under Xvfb: OUT/D-I.png for each level file content/levels/D-I-*.json.
#
#   tools/level-shots.sh OUT [WxH] [LIGHTING | top]     (default 1920x1080)
#
# LIGHTING takes each level in these lighting treatments instead of the
# scene's own, as OUT/D-I-L.png: a comma list ("0,2") or "all" (the driving
# scene's three: 0 day, 1 evening, 2 night).
# "top" takes each level from straight above instead (--overview: its start,
# route, blocks and parking place, north up) as OUT/D-I-top.png, and puts
# them all on one sheet, OUT/sheet.png (tools/level_sheet.py).
#
# Uses build/curbside (CURBSIDE=path overrides it); --level-index picks the
# level of each difficulty.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: tools/level-shots.sh OUT [WxH] [LIGHTING]}
size=${2:-1920x1080}
lighting=${3:-}
top=
[ "$lighting" = all ] && lighting=0,1,2
[ "$lighting" = top ] && { top=1; lighting=; }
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
  [ -f "$file" ] && return
  rm -rf "$work/save"
  xvfb-run -a -s "-screen 0 ${size}x24" "$game" --save-dir "$work/save" --scene Map --window "$size" \
    --run-unfocused --screenshot "$file" --at-frame 90 "$@" >/dev/null 2>&1
  echo "$file"
}

# A level in the scene's own lighting, or in each asked-for treatment.
shots() {
  local name=$1
  shift
  if [ -n "$top" ]; then
    shot "$out/$name-top.png" --overview "$@"
  elif [ -z "$lighting" ]; then
    shot "$out/$name.png" "$@"
  else
    for l in ${lighting//,/ }; do shot "$out/$name-$l.png" --lighting "$l" "$@"; done
  fi
}

for level in content/levels/[0-9]-[0-9]*-*.json; do
  name=$(basename "$level")
  d=${name%%-*}
  rest=${name#*-}
  i=${rest%%-*}
  if [ "$d" = 0 ]; then
    shots 0-0
  else
    shots "$d-$i" --level-index "$i" --store-set is_Tutorial_played_new=int:1 \
      --store-set "Selected_Level_Difficulty=int:$d"
  fi
done
if [ -n "$top" ]; then /usr/bin/python3 tools/level_sheet.py "$out"; fi
