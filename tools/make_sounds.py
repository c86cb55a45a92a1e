#!/usr/bin/env python3
"""Makes the game's small sounds: content/resources/Sounds/*.wav.

Everything is synthesised from a fixed seed, so running the tool again gives
the same files byte for byte. Mono, 16-bit, 22050 Hz. Loops (the engine and
the music) hold a whole number of cycles of every tone they use, so they join
without a click.

    python3 tools/make_sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys
import wave

import card_sounds

RATE = 22050


def write(folder, name, samples):
    path = os.path.join(folder, name + ".wav")
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.89 / peak if peak > 0.89 else 1.0
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767))) for s in samples))
    print(f"{os.path.normpath(path)}: {len(samples) / RATE:.2f} s")


def engine_loop():
    # One second of a low four-stroke hum: 40 Hz and its harmonics, with a
    # firing throb at 10 Hz; all whole cycles per second, so it loops.
    n = RATE
    out = []
    for i in range(n):
        t = i / RATE
        throb = 0.75 + 0.25 * math.sin(2 * math.pi * 10 * t)
        tone = (0.55 * math.sin(2 * math.pi * 40 * t) + 0.3 * math.sin(2 * math.pi * 80 * t + 0.5)
                + 0.18 * math.sin(2 * math.pi * 120 * t + 1.1) + 0.1 * math.sin(2 * math.pi * 200 * t + 2.0))
        out.append(0.6 * throb * tone)
    return out


def click():
    rng = random.Random(7)
    n = int(0.04 * RATE)
    return [math.exp(-i / (0.006 * RATE)) * (0.7 * math.sin(2 * math.pi * 1800 * i / RATE) + 0.3 * rng.uniform(-1, 1))
            for i in range(n)]


def pickup():
    # A quick rising chime: C6, E6, G6.
    notes = [1046.5, 1318.5, 1568.0]
    step = int(0.08 * RATE)
    n = int(0.45 * RATE)
    out = [0.0] * n
    for k, f in enumerate(notes):
        start = k * step
        for i in range(start, n):
            t = (i - start) / RATE
            out[i] += 0.5 * math.exp(-t / 0.12) * math.sin(2 * math.pi * f * t) * min(1.0, t / 0.004)
    return out


def crash():
    # A thump and a burst of filtered noise that dies away.
    rng = random.Random(11)
    n = int(0.8 * RATE)
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        low += 0.25 * (rng.uniform(-1, 1) - low)
        noise = low * math.exp(-t / 0.18)
        thump = math.exp(-t / 0.07) * math.sin(2 * math.pi * 55 * t * (1 - 0.4 * t))
        out.append(0.8 * noise + 0.6 * thump)
    return out


def purchase():
    # A bright till chime: two quick bell notes (E6, B6) over a soft coin
    # shimmer, the sound of a car bought.
    rng = random.Random(5)
    n = int(0.7 * RATE)
    out = [0.0] * n
    for start_s, f in ((0.0, 1318.5), (0.09, 1975.5)):
        start = int(start_s * RATE)
        for i in range(start, n):
            t = (i - start) / RATE
            bell = math.sin(2 * math.pi * f * t) + 0.35 * math.sin(2 * math.pi * 2.76 * f * t)
            out[i] += 0.45 * math.exp(-t / 0.22) * min(1.0, t / 0.003) * bell
    for i in range(int(0.25 * RATE)):
        out[i] += 0.08 * math.exp(-i / (0.06 * RATE)) * rng.uniform(-1, 1)
    return out


def refused():
    # Two short low notes stepping down: "not yet", softer than a buzzer.
    n = int(0.34 * RATE)
    out = [0.0] * n
    for start_s, f in ((0.0, 330.0), (0.15, 247.0)):
        start = int(start_s * RATE)
        for i in range(start, min(n, start + int(0.15 * RATE))):
            t = (i - start) / RATE
            env = min(1.0, t / 0.005) * min(1.0, (0.15 - t) / 0.02)
            out[i] += 0.5 * env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t))
    return out


def music_loop():
    # Eight seconds at 120 beats a minute: four bars of C, A minor, F, G with
    # a bass on each beat, a soft pad and a hi-hat on the off-beats. Every
    # note ends inside the loop, so the join is silent.
    rng = random.Random(3)
    beat = RATE // 2
    n = beat * 16
    out = [0.0] * n
    chords = [(261.63, 329.63, 392.00), (220.00, 261.63, 329.63), (174.61, 220.00, 261.63), (196.00, 246.94, 293.66)]
    bass = [130.81, 110.00, 87.31, 98.00]
    for bar in range(4):
        bar_start = bar * 4 * beat
        for b in range(4):
            start = bar_start + b * beat
            for i in range(beat):
                t = i / RATE
                env = math.exp(-t / 0.25) * min(1.0, t / 0.005) * (1 - i / beat)
                out[start + i] += 0.35 * env * math.sin(2 * math.pi * bass[bar] * t)
            hat = start + beat // 2
            for i in range(int(0.03 * RATE)):
                out[hat + i] += 0.06 * math.exp(-i / (0.008 * RATE)) * rng.uniform(-1, 1)
        length = 4 * beat
        for i in range(length):
            t = i / RATE
            env = min(1.0, t / 0.3) * min(1.0, (length - i) / (0.3 * RATE))
            out[bar_start + i] += 0.12 * env * sum(math.sin(2 * math.pi * f * t) for f in chords[bar])
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "resources", "Sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in [("Engine_Loop", engine_loop), ("Click", click), ("Pickup", pickup), ("Crash", crash),
                       ("Music_Loop", music_loop),
                       ("Purchase", purchase),
                       ("Refused", refused)] + card_sounds.SOUNDS:
        write(folder, name, make())


if __name__ == "__main__":
    main()
