#!/usr/bin/env python3
"""Writes the mission record "Vexa Assets/Mission Save" of the garage's
missions panel from one rule, and prints what its prizes add to a career.

  tools/make_missions.py            writes content/resources/Vexa Assets/Mission Save.json
  tools/make_missions.py --career   also prints the prizes a 100-drive career collects

Each list is a run of targets that grow (each later entry is a larger total
of the same lifetime counter, except the levels-in-a-row list, whose counter
starts again at every visit to the garage) and prizes that grow with the
entry's place in its list:

  dollars   50 for the first entry, 25 more for each later one, at most 600
  diamonds  on every second entry (the 1st, 3rd, ...): 1, one more for each
            sixth entry passed, at most 5; none on the others

The first entry of each list is reached in the first few drives (5 minutes
of play, 2 km, 5 parkings). The lists run past what a player can reach in a
lifetime of play (500 hours, 20 000 km, 50 000 parkings), so a row never
runs out in practice; a used-up row says "All missions collected!" and
cannot be collected.

Distances are counted in the drive's own measure (Travel_Distance: the
car's speed in km/h over 100, every frame), which an autopilot run puts at
about 320 per drive, so 2 km is about six drives. Python 3 standard library
only."""

import argparse
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "resources", "Vexa Assets", "Mission Save.json")

# The targets of each list, in the unit of its row: minutes, a count of
# levels or parkings, kilometres. Each starts with hand-picked early steps
# and then grows by a steady factor, rounded to numbers a player reads at a
# glance.
EARLY = {
    "TimeMissions": [5, 10, 20, 30, 45, 60, 90, 120],  # then hours
    "LevelMissions": [3, 10, 20, 35, 50, 75, 100],
    "UnStoppedPlayMissions": [3, 5, 8, 10, 12, 15, 20, 25, 30],
    "CarMissions": [2, 3, 4, 5, 6, 7, 8],
    "KilometerMissions": [2, 5, 10, 15, 20, 30, 40, 50, 75, 100],
    "ParkingMissions": [5, 10, 20, 30, 50, 75, 100],
}
GROWTH = {"TimeMissions": 1.4, "LevelMissions": 1.4, "UnStoppedPlayMissions": 1.25, "CarMissions": None,
          "KilometerMissions": 1.4, "ParkingMissions": 1.4}
LIFETIME = {"TimeMissions": 500 * 60, "LevelMissions": 50000, "UnStoppedPlayMissions": 200, "CarMissions": 8,
            "KilometerMissions": 20000, "ParkingMissions": 50000}


def nice(x):
    """x rounded to two significant figures, and to a half of the leading
    figure from 1000 up (1400 -> 1500)."""
    if x < 20:
        return int(round(x))
    step = 10 ** (len(str(int(round(x)))) - 2)
    if step >= 100:
        step *= 5
    return int(round(x / step) * step)


def targets(kind):
    """The early steps, then steady growth up to a lifetime's worth. Time
    grows in whole hours once it passes two hours."""
    out = list(EARLY[kind])
    growth = GROWTH[kind]
    unit = 60 if kind == "TimeMissions" else 1
    while growth and out[-1] < LIFETIME[kind]:
        last = out[-1] // unit
        out.append(max(last + 1, nice(last * growth)) * unit)
    return out


def plural(n, one, many):
    return "%d %s" % (n, one if n == 1 else many)


def info(kind, target):
    if kind == "TimeMissions":
        if target >= 60 and target % 60 == 0:
            return "Play for " + plural(target // 60, "hour", "hours")
        return "Play for " + plural(target, "minute", "minutes")
    if kind == "LevelMissions":
        return "Park %d times in time" % target
    if kind == "UnStoppedPlayMissions":
        return "Play %d levels in a row" % target
    if kind == "CarMissions":
        return "Own %d cars" % target
    if kind == "KilometerMissions":
        return "Drive %s km" % "{:,}".format(target).replace(",", " ")
    return "Park %d times" % target


def dollars(k):
    return min(600, 50 + 25 * k)


def diamonds(k):
    return min(5, 1 + k // 6) if k % 2 == 0 else 0


def mission_list(kind):
    return [{"Info": info(kind, t), "diamond_prize": diamonds(k), "gold_prize": dollars(k), "progress": t}
            for k, t in enumerate(targets(kind))]


def record():
    rec = {"class": "Mission_SO_Base_Class"}
    for kind in EARLY:
        rec[kind] = mission_list(kind)
    return rec


# A 100-drive career as the autopilot plays it: about 34 s and 320 of
# distance a drive, won 85 % of the time, in time on every win; it goes to
# the garage (ending a run of levels in a row) about every 6 drives.
def career(rec, drives=100, seconds=34, distance=320, wins=0.85, run=6):
    minutes = drives * seconds / 60
    km = drives * distance / 1000
    parks = int(drives * wins)
    counters = {"TimeMissions": minutes, "LevelMissions": parks, "ParkingMissions": parks, "KilometerMissions": km,
                "UnStoppedPlayMissions": run}
    total_d, total_g, collected = 0, 0, 0
    for kind, value in counters.items():
        for entry in rec[kind]:
            if entry["progress"] > value:
                break
            total_d += entry["diamond_prize"]
            total_g += entry["gold_prize"]
            collected += 1
    return collected, total_g, total_d


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--career", action="store_true", help="print what a 100-drive career collects")
    args = parser.parse_args()
    rec = record()
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        json.dump(rec, f, indent=1)
        f.write("\n")
    print("wrote " + os.path.relpath(OUT) + " (" +
          ", ".join("%s %d" % (k, len(rec[k])) for k in EARLY) + ")")
    if args.career:
        collected, gold, gems = career(rec)
        print("a 100-drive career collects %d missions: %d dollars and %d diamonds" % (collected, gold, gems))


if __name__ == "__main__":
    main()
