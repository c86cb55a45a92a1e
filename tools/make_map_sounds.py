#!/usr/bin/env python3
"""Makes the driving scene's own sounds: content/resources/Map/Sounds/*.wav.

  Drive_Music     a 16 s loop for the drive (the "KEMANCi" player)
  Turn_Feedback   the chime of a turn banner
  Time_Plus, Time_Minus, Diamond   the pickup banners' sounds
  Brake, Wind, Reverse, Engine_Start   car sounds beside tools/make_sounds.py's
  Tick            the countdown's last five seconds
  Loss            the time ran out: a falling phrase

Synthesised from fixed seeds, so a second run gives the same files. Mono,
16-bit, 22050 Hz; loops hold whole cycles so they join without a click.
Python 3 standard library only."""

import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content", "resources", "Map", "Sounds")


def write(name, samples, peak_to=0.85):
    os.makedirs(OUT, exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in samples))
    k = peak_to / peak
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1, min(1, s * k)) * 32767))) for s in samples))
    print("Map/Sounds/%s: %.2f s" % (name, len(samples) / RATE))


def note(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12)


def env(t, a, d, length):
    if t < a:
        return t / a
    if t > length - d:
        return max(0.0, (length - t) / d)
    return 1.0


def music():
    bpm = 120
    beat = 60 / bpm
    bars = 8
    n = int(RATE * beat * 4 * bars)
    out = [0.0] * n
    rng = random.Random(11)
    # C  G  Am  F, twice; chords as MIDI notes
    chords = [(60, 64, 67), (55, 59, 62), (57, 60, 64), (53, 57, 60)] * 2
    bass = [36, 43, 45, 41] * 2

    def add(start, length, fn):
        i0 = int(start * RATE)
        for i in range(int(length * RATE)):
            if i0 + i < n:
                out[i0 + i] += fn(i / RATE)
    for bar in range(bars):
        t0 = bar * 4 * beat
        ch = chords[bar]
        # soft pad: the chord, slow attack
        for m in ch:
            f = note(m)
            add(t0, 4 * beat, lambda t, f=f: 0.07 * env(t, 0.3, 0.3, 4 * beat) * (
                math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t)))
        # bass on every beat, octave jump on the off-beats
        for b in range(8):
            f = note(bass[bar] + (12 if b % 2 else 0))
            add(t0 + b * beat / 2, beat / 2, lambda t, f=f: 0.22 * math.exp(-t * 6) * (
                math.sin(2 * math.pi * f * t) + 0.4 * math.sin(2 * math.pi * 2 * f * t)))
        # plucked arpeggio in sixteenths
        seq = [ch[0] + 12, ch[1] + 12, ch[2] + 12, ch[1] + 12]
        for s in range(16):
            f = note(seq[s % 4] + (12 if s in (6, 14) else 0))
            add(t0 + s * beat / 4, beat / 4, lambda t, f=f: 0.09 * math.exp(-t * 14) * (
                math.sin(2 * math.pi * f * t) + 0.5 * math.sin(2 * math.pi * 3 * f * t) * math.exp(-t * 20)))
        # drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths
        for b in range(4):
            tb = t0 + b * beat
            if b % 2 == 0:
                add(tb, 0.25, lambda t: 0.5 * math.exp(-t * 18) * math.sin(2 * math.pi * (50 + 90 * math.exp(-t * 30)) * t))
            else:
                add(tb, 0.2, lambda t: 0.18 * math.exp(-t * 22) * (rng.uniform(-1, 1) + 0.5 * math.sin(2 * math.pi * 190 * t)))
            for h in range(2):
                add(tb + h * beat / 2, 0.05, lambda t: 0.05 * math.exp(-t * 80) * rng.uniform(-1, 1))
    write("Drive_Music", out, 0.7)


def chime(freqs, length=0.7, gap=0.07, decay=6.0):
    n = int(RATE * (length + gap * len(freqs)))
    out = [0.0] * n
    for k, f in enumerate(freqs):
        i0 = int(k * gap * RATE)
        for i in range(n - i0):
            t = i / RATE
            out[i0 + i] += math.exp(-t * decay) * (math.sin(2 * math.pi * f * t) + 0.35 * math.sin(2 * math.pi * 2.01 * f * t)
                                                    + 0.15 * math.sin(2 * math.pi * 3 * f * t)) * min(1.0, t * 400)
    return out


def noise_loop(seconds, cutoff, seed):
    rng = random.Random(seed)
    n = int(RATE * seconds)
    a = math.exp(-2 * math.pi * cutoff / RATE)
    raw, y = [], 0.0
    for i in range(n * 2):
        y = a * y + (1 - a) * rng.uniform(-1, 1)
        raw.append(y)
    # cross-fade the second half onto the first so the loop joins smoothly
    out = []
    for i in range(n):
        f = i / n
        out.append(raw[i + n] * (1 - f) + raw[i] * f)
    return out


def main():
    music()
    write("Turn_Feedback", chime([note(76), note(79), note(84)]))
    write("Time_Plus", chime([note(72), note(76), note(79), note(84)], 0.5, 0.06))
    write("Time_Minus", chime([note(67), note(63), note(60)], 0.6, 0.09, 5.0))
    write("Diamond", chime([note(88), note(91), note(96), note(100)], 0.6, 0.05, 7.0))
    # brake squeal: a wavering high tone over filtered noise
    n = int(RATE * 0.8)
    sq = noise_loop(0.8, 2500, 3)
    write("Brake", [0.6 * sq[i] * env(i / RATE, 0.03, 0.3, 0.8) + 0.25 * math.sin(2 * math.pi * (2200 + 60 * math.sin(i / RATE * 40)) * i / RATE)
                    * env(i / RATE, 0.05, 0.3, 0.8) for i in range(n)], 0.6)
    write("Wind", noise_loop(2.0, 400, 5), 0.5)
    n = int(RATE * 1.0)
    write("Reverse", [0.5 * math.sin(2 * math.pi * 1000 * i / RATE) if (i / RATE) % 1.0 < 0.5 else 0.0 for i in range(n)], 0.5)
    n = int(RATE * 1.2)
    rng = random.Random(9)
    start = []
    for i in range(n):
        t = i / RATE
        f = 20 + 25 * min(1.0, t / 0.9)
        crank = 0.5 * (1 if math.sin(2 * math.pi * 9 * t) > 0 else -1) * math.exp(-max(0, t - 0.6) * 3)
        start.append((math.sin(2 * math.pi * f * t) * 0.6 + 0.2 * rng.uniform(-1, 1)) * (0.3 + 0.7 * min(1, t / 0.5)) * 0.6
                     + 0.15 * crank * (t < 0.7))
    write("Engine_Start", start, 0.7)
    # a woodblock tick: a short knock of two high partials
    n = int(RATE * 0.09)
    write("Tick", [math.exp(-i / RATE * 60) * (math.sin(2 * math.pi * 1750 * i / RATE) + 0.5 * math.sin(2 * math.pi * 2900 * i / RATE))
                   * min(1.0, i / RATE * 2000) for i in range(n)], 0.7)
    # the time ran out: three falling notes, the last one long and wavering
    out = []
    for k, (m, length) in enumerate(((67, 0.26), (63, 0.26), (58, 0.8))):
        for i in range(int(RATE * length)):
            t = i / RATE
            f = note(m) * (1 + (0.012 * math.sin(2 * math.pi * 5.5 * t) if k == 2 else 0))
            out.append(env(t, 0.01, 0.12 if k < 2 else 0.5, length) * (math.sin(2 * math.pi * f * t) + 0.45 * math.sin(2 * math.pi * 2 * f * t)
                       + 0.2 * math.sin(2 * math.pi * 3 * f * t)))
    write("Loss", out, 0.75)


if __name__ == "__main__":
    main()
