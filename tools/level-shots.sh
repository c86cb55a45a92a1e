#!/usr/bin/env bash
# Takes a screenshot of every level of the driving scene at its start, in a
# window under Xvfb: OUT/D-I.png for each level file content/levels/D-I-*.json.
#
#   tools/level-shots.sh OUT [WxH]        (default 1920x1080)
#
# Uses build/curbside (CURBSIDE=path overrides it). The level index of a drive
# is drawn at random, so each difficulty is started with seeds 1, 2, ... until
# every index of it has been shown.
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

# One start on a fresh save, shot at frame 90 (the HUD has settled) into
# $work/shot.png; prints the level index the drive drew.
shot() {
  rm -rf "$work/save"
  xvfb-run -a -s "-screen 0 ${size}x24" "$game" --save-dir "$work/save" --scene Map --window "$size" \
    --run-unfocused --screenshot "$work/shot.png" --at-frame 90 --trace "$work/trace.jsonl" "$@" >/dev/null 2>&1
  python3 - "$work/trace.jsonl" <<'EOF'
import json, sys
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e.get("event") == "level_start":
        print(e["index"])
        break
EOF
}

for level in content/levels/[0-9]-[0-9]*-*.json; do
  name=$(basename "$level")
  d=${name%%-*}
  rest=${name#*-}
  i=${rest%%-*}
  [ -f "$out/$d-$i.png" ] && continue
  if [ "$d" = 0 ]; then
    shot >/dev/null
    mv "$work/shot.png" "$out/0-0.png"
    echo "$out/0-0.png"
    continue
  fi
  for seed in $(seq 1 40); do
    got=$(shot --seed "$seed" --store-set is_Tutorial_played_new=int:1 --store-set "Selected_Level_Difficulty=int:$d")
    if [ ! -f "$out/$d-$got.png" ]; then
      mv "$work/shot.png" "$out/$d-$got.png"
      echo "$out/$d-$got.png"
    fi
    [ -f "$out/$d-$i.png" ] && break
  done
done
