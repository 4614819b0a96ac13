#!/usr/bin/env python3
"""Writes the game's sound clips (assets/sounds/*.wav): short synthesised effects and a music loop.

Mono 16-bit WAV at 22050 Hz, made only from sines, triangles and seeded noise with smooth envelopes, so
that every clip starts and ends at silence and the music loop joins without a click. Edit a table below,
run the tool again and commit the files it writes.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def note(name):
    """Frequency of a note name such as "A4" or "C#5"."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1,
             "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(i, n, attack, release):
    """A linear attack and an exponential-looking release that reaches 0 at the last sample."""
    a = int(attack * RATE)
    r = int(release * RATE)
    if i < a:
        return i / max(a, 1)
    if i >= n - r:
        x = (n - 1 - i) / max(r, 1)
        return x * x
    return 1.0


def tone(freq, seconds, shape="sine", attack=0.005, release=None, partials=(1.0,)):
    n = int(seconds * RATE)
    release = seconds * 0.8 if release is None else release
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for k, amp in enumerate(partials, start=1):
            phase = 2.0 * math.pi * freq * k * t
            if shape == "triangle":
                v += amp * (2.0 / math.pi) * math.asin(math.sin(phase))
            else:
                v += amp * math.sin(phase)
        out.append(v * envelope(i, n, attack, release))
    return out


def sweep(f0, f1, seconds, attack=0.003, release=None, noise=0.0, seed=1):
    """A sine gliding from f0 to f1 (exponentially), with optional noise mixed in."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    release = seconds * 0.9 if release is None else release
    out, phase = [], 0.0
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / max(n - 1, 1))
        phase += 2.0 * math.pi * f / RATE
        v = (1.0 - noise) * math.sin(phase) + noise * (rng.random() * 2.0 - 1.0)
        out.append(v * envelope(i, n, attack, release))
    return out


def noise_burst(seconds, smooth, seed=7):
    """Noise through a one-pole low-pass (smooth close to 1 is darker), decaying to silence."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, y = [], 0.0
    for i in range(n):
        y = smooth * y + (1.0 - smooth) * (rng.random() * 2.0 - 1.0)
        out.append(y * 3.0 * envelope(i, n, 0.002, seconds * 0.95))
    return out


def mix(*layers):
    n = max(len(layer) for layer, _ in layers)
    out = [0.0] * n
    for layer, gain in layers:
        for i, v in enumerate(layer):
            out[i] += v * gain
    return out


def then(*parts):
    out = []
    for part in parts:
        out.extend(part)
    return out


def place(length, events):
    """Lays (start seconds, samples, gain) events on a buffer of `length` seconds."""
    out = silence(length)
    for start, samples, gain in events:
        s = int(start * RATE)
        for i, v in enumerate(samples):
            if s + i < len(out):
                out[s + i] += v * gain
    return out


def normalise(samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


def arpeggio(notes, step, length, shape="sine", partials=(1.0, 0.3, 0.1)):
    return place(step * len(notes) + length,
                 [(k * step, tone(note(n), length, shape, partials=partials), 1.0) for k, n in enumerate(notes)])


def music_loop():
    """Eight bars at 120 beats a minute (16 s): a bass line, soft chords and a pentatonic tune."""
    beat = 0.5
    bars = ["C", "A", "F", "G", "C", "A", "F", "G"]
    chords = {"C": ["C4", "E4", "G4"], "A": ["A3", "C4", "E4"], "F": ["F3", "A3", "C4"], "G": ["G3", "B3", "D4"]}
    bass = {"C": "C3", "A": "A2", "F": "F2", "G": "G2"}
    tune = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5",
            "E5", "E5", "D5", "C5", "A4", "C5", "D5", "C5",
            "C5", "D5", "E5", "G5", "A5", "G5", "E5", "D5",
            "D5", "E5", "G5", "E5", "D5", "C5", "D5", "C5"]
    length = len(bars) * 4 * beat
    events = []
    for b, chord in enumerate(bars):
        start = b * 4 * beat
        for k in range(4):
            events.append((start + k * beat, tone(note(bass[chord]), beat * 0.95, "triangle", 0.01), 0.5))
        for n in chords[chord]:
            events.append((start, tone(note(n), 4 * beat * 0.98, "sine", 0.2, 1.2, (1.0, 0.2)), 0.12))
    for k, n in enumerate(tune):
        events.append((k * beat, tone(note(n), beat * 0.9, "sine", 0.01, 0.4, (1.0, 0.35, 0.1)), 0.3))
    return place(length, events)


SOUNDS = {
    # A bright two-note chime, rising.
    "pickup": lambda: normalise(arpeggio(["E6", "B6"], 0.05, 0.12), 0.55),
    # A short laser-like glide downwards with a touch of noise.
    "shoot": lambda: normalise(sweep(1400.0, 380.0, 0.11, noise=0.15), 0.45),
    # A crash: dark noise over a falling thump.
    "break": lambda: normalise(mix((noise_burst(0.4, 0.85), 0.7), (sweep(140.0, 45.0, 0.35), 0.8)), 0.8),
    # Three falling notes.
    "fail": lambda: normalise(arpeggio(["E4", "C4", "A3"], 0.16, 0.3, "triangle"), 0.6),
    # A rising major arpeggio ending on a held octave.
    "level_complete": lambda: normalise(then(arpeggio(["C5", "E5", "G5"], 0.1, 0.14),
                                             tone(note("C6"), 0.6, partials=(1.0, 0.3, 0.1))), 0.6),
    # A boom: a deep glide under rumbling noise.
    "explosive_ball": lambda: normalise(mix((sweep(160.0, 38.0, 0.55), 1.0), (noise_burst(0.5, 0.93, 11), 0.8)), 0.85),
    # The game's music, looped by its track.
    "music_game": lambda: normalise(music_loop(), 0.5),
}


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return path, len(samples) / RATE


def main():
    os.makedirs(OUT, exist_ok=True)
    total = 0
    for name, make in SOUNDS.items():
        path, seconds = write(name, make())
        size = os.path.getsize(path)
        total += size
        print(f"{os.path.relpath(path)}: {seconds:.2f} s, {size} bytes")
    print(f"total {total} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
