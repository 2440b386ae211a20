#!/usr/bin/env python3
"""Synthesises the program's own sounds into the shipped data folder:

    data/Sounds/Classic/<word>.wav          the built-in named sounds
    data/Sounds/Chuff/<Set>_<low>_<high>.wav the locomotive chuff loops

The named sounds are freight, horn, bell, whistle, crash, couple, uncouple,
switch and register. A chuff loop covers the display speeds from low to high
(high "MAX" for no limit) of the locomotive kind its set is named after.
Horns, the bell and the chuffs loop: they hold a whole number of cycles and
start and end on silence or on the same phase, so the loop does not click.

All files are mono, 22050 Hz, 16-bit PCM. The output is committed, so run
this again after changing it:

    python3 scripts/make-sounds.py [data folder]
"""

import math
import os
import struct
import sys
import wave

RATE = 22050


class Noise:
    """A small fixed linear congruential generator, so every run writes the
    same bytes whatever the Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def seconds(n):
    return int(round(n * RATE))


def tone(freq, t, harmonics=((1, 1.0),)):
    return sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in harmonics)


def envelope(i, n, attack, release):
    """Linear fade-in over `attack` samples and fade-out over `release`."""
    g = 1.0
    if attack and i < attack:
        g = i / attack
    if release and i >= n - release:
        g = min(g, (n - i) / release)
    return g


def write(path, samples, peak=0.7):
    top = max(1e-9, max(abs(s) for s in samples))
    scale = 32767 * peak / top
    frames = b"".join(struct.pack("<h", int(round(s * scale))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def lowpass(samples, amount, looped=False):
    """A one-pole low-pass. Looped, the filter first runs once round the
    samples, so the output joins its own end without a step."""
    y = 0.0
    if looped:
        for s in samples:
            y += amount * (s - y)
    out = []
    for s in samples:
        y += amount * (s - y)
        out.append(y)
    return out


# --- the named sounds

REED = ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.25), (5, 0.2))


def chord_loop(freqs, length):
    """A held chord for looping: frequencies with whole cycles in `length`."""
    n = seconds(length)
    return [sum(tone(f, i / RATE, REED) for f in freqs) for i in range(n)]


def horn():
    # A three-chime diesel horn; 0.5 s holds whole cycles of every chime.
    return chord_loop((312, 370, 440), 0.5)


def freight():
    # A lower, two-chime air horn.
    return chord_loop((196, 248), 0.5)


def whistle():
    # A steam whistle: a breathy chord with a little noise.
    noise = Noise(7)
    base = chord_loop((554, 660, 740), 0.5)
    air = lowpass([noise.next() for _ in base], 0.3, looped=True)
    return [b * 0.8 + a * 0.6 for b, a in zip(base, air)]


def bell():
    # One strike that has died away by the end, so the loop rings on.
    n = seconds(0.6)
    parts = ((1, 1.0), (2.76, 0.5), (5.4, 0.25))
    return [math.exp(-6.0 * i / n) * tone(880, i / RATE, parts) * envelope(i, n, 40, 200)
            for i in range(n)]


def clank(length, freq, decay, seed, noise_part=0.6):
    noise = Noise(seed)
    n = seconds(length)
    out = []
    for i in range(n):
        t = i / RATE
        e = math.exp(-decay * t)
        out.append(e * (tone(freq, t, ((1, 1.0), (2.3, 0.6), (3.9, 0.3))) + noise_part * noise.next()))
    return out


def couple():
    # Two knuckles meeting: a sharp clank and a second, quieter one.
    a = clank(0.3, 180, 25, 11)
    b = clank(0.3, 240, 30, 12)
    delay = seconds(0.06)
    return [a[i] + (0.6 * b[i - delay] if i >= delay else 0.0) for i in range(len(a))]


def uncouple():
    # A pin lifted: a short rattle, then air escaping.
    noise = Noise(21)
    a = clank(0.15, 320, 40, 22)
    n = seconds(0.35)
    hiss = [0.3 * noise.next() * envelope(i, n, 200, 2000) for i in range(n)]
    return a + hiss


def switch():
    # Points thrown: a short metallic slide and a click.
    noise = Noise(31)
    n = seconds(0.25)
    slide = lowpass([noise.next() * envelope(i, n, 100, 1500) for i in range(n)], 0.2)
    click = clank(0.08, 900, 60, 32, 0.3)
    start = seconds(0.15)
    return [s + (click[i - start] if start <= i < start + len(click) else 0.0)
            for i, s in enumerate(slide)]


def crash():
    # Rumbling noise with a few heavy impacts, fading out.
    noise = Noise(41)
    n = seconds(0.9)
    rumble = lowpass([noise.next() for _ in range(n)], 0.08)
    out = []
    for i in range(n):
        t = i / RATE
        hits = sum(math.exp(-18 * (t - h)) * tone(70 + 40 * k, t - h)
                   for k, h in enumerate((0.0, 0.12, 0.3)) if t >= h)
        out.append((3 * rumble[i] + hits) * math.exp(-2.5 * t) * envelope(i, n, 20, 2000))
    return out


def register():
    # A cash-register ding: two bright bell tones.
    n = seconds(0.35)
    out = []
    for i in range(n):
        t = i / RATE
        a = math.exp(-9 * t) * tone(1568, t, ((1, 1.0), (2.4, 0.3)))
        b = math.exp(-9 * (t - 0.08)) * tone(2093, t - 0.08) if t >= 0.08 else 0.0
        out.append((a + b) * envelope(i, n, 30, 300))
    return out


NAMED = {
    "freight": freight, "horn": horn, "bell": bell, "whistle": whistle,
    "crash": crash, "couple": couple, "uncouple": uncouple, "switch": switch,
    "register": register,
}


# --- the chuff loops

def steam_chuff(beats_per_second, seed):
    """Four exhaust beats of filtered noise; the loop is exactly four beats."""
    noise = Noise(seed)
    beat = seconds(1.0 / beats_per_second)
    n = 4 * beat
    air = lowpass([noise.next() for _ in range(n)], 0.25, looped=True)
    out = []
    for i in range(n):
        k, pos = divmod(i, beat)
        accent = 1.0 if k % 2 == 0 else 0.75
        attack = min(1.0, pos / 60.0)
        out.append(air[i] * accent * attack * math.exp(-7.0 * pos / beat))
    return out


def diesel_chuff(rumble_hz, length, seed):
    """An engine rumble with firing pulses; the frequency holds whole cycles
    in the loop so it joins without a click."""
    noise = Noise(seed)
    n = seconds(length)
    cycles = max(1, round(rumble_hz * length))
    f = cycles / length
    grit = lowpass([noise.next() for _ in range(n)], 0.1, looped=True)
    out = []
    for i in range(n):
        t = i / RATE
        pulse = 0.5 + 0.5 * math.sin(2 * math.pi * f * t)
        body = tone(f, t, ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.2)))
        out.append(body * (0.6 + 0.4 * pulse) + 0.8 * grit[i] * pulse)
    return out


CHUFF = {
    "Steam_0_10.wav": lambda: steam_chuff(3.0, 51),
    "Steam_11_30.wav": lambda: steam_chuff(5.0, 52),
    "Steam_31_MAX.wav": lambda: steam_chuff(8.0, 53),
    "Diesel_0_10.wav": lambda: diesel_chuff(28.0, 0.5, 61),
    "Diesel_11_40.wav": lambda: diesel_chuff(40.0, 0.5, 62),
    "Diesel_41_MAX.wav": lambda: diesel_chuff(55.0, 0.5, 63),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data")
    classic = os.path.join(data, "Sounds", "Classic")
    chuff = os.path.join(data, "Sounds", "Chuff")
    os.makedirs(classic, exist_ok=True)
    os.makedirs(chuff, exist_ok=True)
    for word, make in NAMED.items():
        write(os.path.join(classic, word + ".wav"), make())
    for name, make in CHUFF.items():
        write(os.path.join(chuff, name), make(), peak=0.5)


if __name__ == "__main__":
    main()
