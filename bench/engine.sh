#!/usr/bin/env bash
# The engine's frame dispatch against a bare loop of the same virtual calls,
# and one physics step with traffic against bare Bullet stepping the same
# bodies: medians of several repetitions and their ratios, measured in one
# run. Given a second bench binary (an older build), it is measured in the
# same run, just before this build, and printed as "before".
#   bench/engine.sh [BUILD_DIR] [BEFORE_BENCH_BINARY] [REPETITIONS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/.." && pwd)"
build="${1:-$repo/build}"
before="${2:-}"
reps="${3:-7}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

filter='BM_FrameDispatch|BM_BareVirtualLoop|BM_FixedStepOurLayer|BM_FixedStepBareBullet'
measure() {  # binary label
  "$1" --benchmark_filter="$filter" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$work/$2.json" 2>/dev/null
}
labels=()
if [[ -n "$before" ]]; then
  measure "$before" before
  labels+=(before)
fi
measure "$build/curbside_bench" after
labels+=(after)

python3 - "$work" "${labels[@]}" <<'EOF'
import json, sys
work, labels = sys.argv[1], sys.argv[2:]
pairs = [("frame dispatch, 10,000 components", "BM_FrameDispatch", "BM_BareVirtualLoop", "bare virtual loop"),
         ("physics step, 20 cars + 20 walkers", "BM_FixedStepOurLayer", "BM_FixedStepBareBullet", "bare Bullet")]
for label in labels:
    runs = json.load(open(f"{work}/{label}.json"))["benchmarks"]
    median = {b["run_name"]: b["real_time"] for b in runs if b.get("aggregate_name") == "median"}
    for title, ours, floor, floor_name in pairs:
        if ours in median and floor in median:
            print(f"{label:6}  {title:36}  {median[ours]:8.1f} us   {floor_name} {median[floor]:7.1f} us"
                  f"   ratio {median[ours] / median[floor]:.2f}")
EOF
