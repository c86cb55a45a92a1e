#!/usr/bin/env python3
"""How long the garage's cars take to earn: plays many careers of drives
against the car prices (content/resources/Vexa Assets/Car Cost.json) and
prints after how many drives the second car and every car can be bought.

  tools/economy.py             the table for a few kinds of player
  tools/economy.py --runs N    careers per kind (default 400)

A career starts from a fresh save after the tutorial (100 dollars plus the
tutorial's 100). Each drive picks one of the five level cards at random,
plays a random level of that difficulty, and is won with the kind of
player's chance; a win pays the level's prize (content/resources/Vexa
Assets/Level Prize SO.json) and moves the card up, a loss
moves it down. The level's diamond pickup is collected with its own chance.
After each drive the player buys the cheapest car whose price is below the
balance (dollar cars first). Missions pay more on top; they are left out.
Python 3 standard library only."""

import argparse
import json
import os
import random
import statistics

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PRICES = os.path.join(ROOT, "content", "resources", "Vexa Assets", "Car Cost.json")
PRIZES = os.path.join(ROOT, "content", "resources", "Vexa Assets", "Level Prize SO.json")


def prizes():
    """The win scene's cash and diamonds, by difficulty and level index."""
    with open(PRIZES, encoding="utf-8") as f:
        record = json.load(f)
    cash = {d: record["Difficulty_%d_Cash_Prize" % d] for d in range(1, 6)}
    diamonds = {d: record["Difficulty_%d_Diamond_Prize" % d] for d in range(1, 6)}
    return cash, diamonds


CASH, DIAMONDS = prizes()
START_DOLLARS = 100 + 100   # a fresh save, and the tutorial's cash card

# name: chance to win a drive, chance to pick up the level's diamond
PLAYERS = {"wins every drive": (1.0, 1.0), "wins most drives": (0.85, 0.5),
           "wins nine in ten": (0.9, 0.5), "wins two in three": (0.67, 0.3)}


def career(cash_cost, diamond_cost, win, pickup, rng, limit=2000):
    cards = [0, 5, 0, 0, 0, 0]
    dollars, diamonds = START_DOLLARS, 0
    owned = [True] + [False] * (len(cash_cost) - 1)
    bought = {}
    for drive in range(1, limit):
        pick, level = rng.randrange(5), 1
        while pick >= cards[level]:
            pick -= cards[level]
            level += 1
        index = rng.randrange(len(CASH[level]))
        if rng.random() < pickup:
            diamonds += 1
        if rng.random() < win:
            dollars += CASH[level][index]
            diamonds += DIAMONDS[level][index]
            if level < 5:
                cards[level] -= 1
                cards[level + 1] += 1
        elif level > 1:
            cards[level] -= 1
            cards[level - 1] += 1
        while True:
            offers = [(cash_cost[c] == 0, cash_cost[c] or diamond_cost[c], c) for c in range(len(owned)) if not owned[c]]
            offers = [o for o in offers if o[1] < (diamonds if o[0] else dollars)]
            if not offers:
                break
            is_diamond, cost, car = min(offers)
            if is_diamond:
                diamonds -= cost
            else:
                dollars -= cost
            owned[car] = True
            bought[car] = drive
        if all(owned):
            break
    return bought


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--runs", type=int, default=400)
    args = ap.parse_args()
    with open(PRICES, encoding="utf-8") as f:
        prices = json.load(f)
    cash, diamond = prices["CashCost"], prices["DiamondCost"]
    print("prices: " + ", ".join("car %d %s" % (c, "%d $" % cash[c] if cash[c] else "%d diamonds" % diamond[c])
                                 for c in range(1, len(cash))))
    for name, (win, pickup) in PLAYERS.items():
        rng = random.Random(7)
        careers = [career(cash, diamond, win, pickup, rng) for _ in range(args.runs)]
        second = sorted(min(b.values()) for b in careers)
        every = sorted(max(b.values()) for b in careers)
        per_car = {c: statistics.median(b[c] for b in careers) for c in range(1, len(cash))}
        print("%-18s second car after %d drives (%d..%d), every car after %d (%d..%d); by car: %s" % (
            name, statistics.median(second), second[len(second) // 10], second[len(second) * 9 // 10],
            statistics.median(every), every[len(every) // 10], every[len(every) * 9 // 10],
            " ".join("%d:%g" % kv for kv in per_car.items())))


if __name__ == "__main__":
    main()
