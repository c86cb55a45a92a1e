"""The card and win scenes' sounds, for tools/make_sounds.py (same format:
mono, 16-bit, 22050 Hz, from fixed seeds):

  Card_Deal       five quick swishes, one per card dealt
  Card_Flip       a card turned over, with a bright chime
  Reward_Collect  coins: a short rising sparkle
  Win_Fanfare     a cheerful four-note fanfare as the win scene opens"""
import math
import random

RATE = 22050


def swish(out, start, length, seed, gain=0.6):
    # Band-limited noise that sweeps up and fades: a card sliding past.
    rng = random.Random(seed)
    low = band = 0.0
    n = int(length * RATE)
    for i in range(n):
        t = i / n
        cutoff = 0.05 + 0.35 * t
        x = rng.uniform(-1, 1)
        low += cutoff * (x - low)
        band += cutoff * (low - band)
        env = math.sin(math.pi * t) ** 1.5
        if start + i < len(out):
            out[start + i] += gain * env * (low - band) * 3.0


def tone(out, start, freq, length, gain, decay):
    n = int(length * RATE)
    for i in range(n):
        t = i / RATE
        env = math.exp(-t / decay) * min(1.0, t / 0.004)
        v = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
        if start + i < len(out):
            out[start + i] += gain * env * v


def card_deal():
    out = [0.0] * int(0.75 * RATE)
    for k in range(5):
        swish(out, int(k * 0.08 * RATE), 0.16, 20 + k)
    return out


def card_flip():
    out = [0.0] * int(0.7 * RATE)
    swish(out, 0, 0.12, 40, 0.7)
    for k, f in enumerate((1318.5, 1975.5)):
        tone(out, int((0.08 + 0.07 * k) * RATE), f, 0.5, 0.22, 0.12)
    return out


def reward_collect():
    out = [0.0] * int(0.8 * RATE)
    rng = random.Random(9)
    for k, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):
        tone(out, int(k * 0.06 * RATE), f, 0.55, 0.22, 0.1)
    for _ in range(14):   # the jingle of coins
        tone(out, int(rng.uniform(0.0, 0.35) * RATE), rng.uniform(2600, 4200), 0.12, 0.05, 0.03)
    return out


def win_fanfare():
    out = [0.0] * int(1.6 * RATE)
    notes = [(0.0, 523.25, 0.16), (0.16, 659.25, 0.16), (0.32, 783.99, 0.16), (0.5, 1046.5, 0.9)]
    for at, f, length in notes:
        for h, g in ((1, 0.3), (2, 0.12), (3, 0.06)):
            tone(out, int(at * RATE), f * h, length + 0.3, g, 0.35 if length > 0.5 else 0.12)
    return out


SOUNDS = [("Card_Deal", card_deal), ("Card_Flip", card_flip), ("Reward_Collect", reward_collect),
          ("Win_Fanfare", win_fanfare)]
