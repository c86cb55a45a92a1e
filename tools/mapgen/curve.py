"""The levels' time limits on a curve: each level's limit is the
autopilot's drive time divided by the share of the limit that difficulty
lets it use, rising from 0.45 at difficulty 1 (lots of time to spare) to
0.77 at difficulty 5. A level file's own "time" (the tutorial's first
levels keep theirs) overrides the curve.

The autopilot's times are measured by driving every level in the built
game (`make_map.py --measure`) and recorded in autopilot_times.json beside
this file, so the map can be made again without the game: each entry holds
the seconds the autopilot took (the game's "result" trace) and the stars
that earned against the limit written.

Measuring drives every level twice: first with no time pressure (limits of
999 s, in a copy of the content) for the times, then in the content as
written, to check every level is won in time and read its stars."""

import concurrent.futures
import json
import math
import os
import shutil
import subprocess
import tempfile

SHARE = {1: 0.45, 2: 0.52, 3: 0.60, 4: 0.74, 5: 0.77}
TIMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "autopilot_times.json")
OPEN_LIMIT = 999
# A level not measured yet gets room for a slow drive until it is.
UNMEASURED_FACTOR = 2.5
# The game's frame time while measuring, and a cap on frames per drive.
FRAMES = 15000


class CurveError(Exception):
    pass


def key(lv):
    return "%d-%d" % (lv.difficulty, lv.index)


def load_times(path=TIMES):
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)["levels"]


def save_times(times, path=TIMES):
    data = {"about": "the autopilot's drive time (s) and stars per level, car 0, 60 frames a second: "
                     "written by tools/make_map.py --measure",
            "levels": {k: times[k] for k in sorted(times, key=lambda k: tuple(int(x) for x in k.split("-")))}}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def limit_of(lv, times):
    """The level's limit: its own, or the curve's from the recorded time."""
    if lv.fixed_time is not None:
        return lv.fixed_time
    t = times.get(key(lv))
    if t is None:
        return int(math.ceil(lv.estimate() * UNMEASURED_FACTOR))
    return int(round(t["seconds"] / SHARE[lv.difficulty]))


def apply(table, times):
    for levels in table[1:]:
        for lv in levels:
            lv.time = limit_of(lv, times)


def table_text(table, times):
    """The curve as a Markdown table: per level the autopilot's time, the
    limit, the share of it the autopilot used and the stars that earned."""
    out = ["| level | title | task | autopilot | limit | share used | stars |",
           "|---|---|---|---|---|---|---|"]
    for d, levels in enumerate(table):
        if d == 0:
            continue
        for lv in levels:
            t = times.get(key(lv))
            fixed = " (fixed)" if lv.fixed_time is not None else ""
            if t is None:
                out.append("| %s | %s | %s | not measured | %d s%s | | |" % (key(lv), lv.title, lv.task, lv.time, fixed))
                continue
            out.append("| %s | %s | %s | %.1f s | %d s%s | %.2f | %d |" % (
                key(lv), lv.title, lv.task, t["seconds"], lv.time, fixed, t["seconds"] / lv.time, t["stars"]))
    shares = ", ".join("%d: %.2f" % (d, SHARE[d]) for d in sorted(SHARE))
    out.append("")
    out.append("Limit = autopilot time / share, rounded to whole seconds; shares by difficulty: %s." % shares)
    return "\n".join(out)


def _drive(game, content, lv, work):
    """Drives one level with the autopilot; its result line, or why not."""
    name = key(lv)
    save = os.path.join(work, "save-" + name)
    trace = os.path.join(work, "trace-" + name + ".jsonl")
    cmd = [game, "--headless", "--content", content, "--save-dir", save, "--scene", "Map", "--autopilot",
           "--seed", "7", "--store-set", "is_Tutorial_played_new=int:1",
           "--store-set", "Selected_Level_Difficulty=int:%d" % lv.difficulty, "--level-index", str(lv.index),
           "--until-scene", "Win_Scene", "--frames", str(FRAMES), "--trace", trace]
    run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        return None, "the game exited with %d: %s" % (run.returncode, run.stderr.strip()[-300:])
    result, problems = None, []
    with open(trace, encoding="utf-8") as f:
        for line in f:
            e = json.loads(line)
            if e["event"] == "result":
                result = e
            elif e["event"] in ("fault", "loss"):
                problems.append(e["event"] + " " + json.dumps(e))
    if problems:
        return None, "; ".join(problems)[:300]
    if result is None:
        return None, "not parked within %d frames" % FRAMES
    if result["stars"] == 0:
        return None, "won after the countdown ran out (%.1f s)" % result["seconds"]
    return {"seconds": round(result["seconds"], 2), "stars": result["stars"]}, None


def _drive_all(game, content, levels, jobs):
    work = tempfile.mkdtemp(prefix="curbside-curve-")
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            runs = {key(lv): pool.submit(_drive, game, content, lv, work) for lv in levels}
            return {k: f.result() for k, f in runs.items()}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def measure(game, table, content, write_scene, jobs):
    """Drives every level (but the tutorial) twice, as the module says.
    write_scene(folder) writes the driving scene for the table's limits into
    folder/scenes/Map.json. Returns the new times; raises CurveError naming
    each level the autopilot did not win."""
    levels = [lv for d in table[1:] for lv in d]
    scratch = tempfile.mkdtemp(prefix="curbside-curve-content-")
    try:
        copy = os.path.join(scratch, "content")
        shutil.copytree(content, copy)
        kept = {key(lv): lv.time for lv in levels}
        for lv in levels:
            lv.time = OPEN_LIMIT
        write_scene(copy)
        for lv in levels:
            lv.time = kept[key(lv)]
        first = _drive_all(game, copy, levels, jobs)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    failed = {k: why for k, (r, why) in first.items() if r is None}
    if failed:
        raise CurveError("; ".join("%s: %s" % kv for kv in sorted(failed.items())))
    times = {k: r for k, (r, _) in first.items()}
    apply(table, times)
    write_scene(content)
    second = _drive_all(game, content, levels, jobs)
    failed = {k: why for k, (r, why) in second.items() if r is None}
    if failed:
        raise CurveError("with the new limits: " + "; ".join("%s: %s" % kv for kv in sorted(failed.items())))
    # The limits were set from the first times: keep those, with the stars
    # the second drives earned against them.
    return {k: {"seconds": times[k]["seconds"], "stars": r["stars"]} for k, (r, _) in second.items()}
