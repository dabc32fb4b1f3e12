#!/usr/bin/env python3
"""Checks a recording of the game's sound against the cues the game wrote.

The recording is SDL's disk audio driver's output (mono float32 at 44100 Hz,
as the game opens the device); the cues are --sound-cues lines:
    <sample frame> play|loop|stop <channel or -> <clip or -> <clip seconds> <volume>
The log is the game's stderr with each line stamped by the wall clock (as
scripts/window-play.sh keeps it); it places each cue in the step of the
order it sounded in.

Checks, each printed as a line of the report:
- every effect of an order sounds, in the step it belongs to;
- each one-shot is heard: the output is louder while it plays than just
  before it;
- no loop (rubbing, pouring, sizzling, the background) falls silent while
  it is on;
- nothing clips (no sample at full scale).
With --expect-silence: the game asked for nothing and the recording is
all zeros.
Exits 1 when a check fails.
"""
import argparse
import array
import math
import re
import sys
from collections import defaultdict

RATE = 44100
BLOCK = 441  # 10 ms
BURST = 0.15  # seconds between repeats heard as one

# The steps each effect belongs to ("any": wherever the player presses).
EXPECTED = {
    "crack": {"cut"},
    "piece_fall": {"cut"},
    "rub_loop": {"polish"},
    "pour_loop": {"melting"},
    "sizzle_loop": {"melting"},
    "click": {"insert"},
    "coin": {"final", "order"},
    "celebration": {"insert", "final"},  # as the finished ring leaves the insert step
    "button": None,
    "music_loop": None,
}
# Effects a bot-played order always makes.
REQUIRED = ["crack", "piece_fall", "rub_loop", "pour_loop", "sizzle_loop", "click", "coin", "celebration",
            "button", "music_loop"]


def read_recording(path):
    samples = array.array("f")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def read_cues(path):
    cues = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 6:
                continue
            cues.append({"frame": int(parts[0]), "call": parts[1], "channel": parts[2], "clip": parts[3],
                         "seconds": float(parts[4]), "volume": float(parts[5])})
    return cues


def block_rms(samples):
    out = []
    for i in range(0, len(samples) - BLOCK + 1, BLOCK):
        s = 0.0
        for x in samples[i:i + BLOCK]:
            s += x * x
        out.append(math.sqrt(s / BLOCK))
    return out


def steps_from_log(path):
    """[(seconds since the sound started, order, step)] from the stamped log."""
    start = None
    steps = []
    with open(path) as f:
        for line in f:
            stamp, _, text = line.partition(" ")
            try:
                t = float(stamp)
            except ValueError:
                continue
            if start is None and "Sound: playing through" in text:
                start = t
            m = re.search(r"autoplay: order (\d+) step ([a-z]+) at frame", text)
            if m and start is not None:
                steps.append((t - start, int(m.group(1)), m.group(2)))
    return steps


def step_at(steps, seconds, slack=0.4):
    """The steps a moment may belong to: the one it falls in and, near a
    change of step, its neighbour (the log is read with a little delay)."""
    names = set()
    for i, (t, _, name) in enumerate(steps):
        end = steps[i + 1][0] if i + 1 < len(steps) else float("inf")
        if t - slack <= seconds < end + slack:
            names.add(name)
    return names or {"before the first order"}


def rms_between(rms, a, b):
    a, b = max(0, a // BLOCK), min(len(rms), max(a // BLOCK + 1, b // BLOCK))
    if b <= a:
        return 0.0
    return math.sqrt(sum(r * r for r in rms[a:b]) / (b - a))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--recording", required=True)
    p.add_argument("--cues", required=True)
    p.add_argument("--log")
    p.add_argument("--expect-silence", action="store_true")
    args = p.parse_args()

    samples = read_recording(args.recording)
    cues = read_cues(args.cues)
    seconds = len(samples) / RATE
    peak = max((abs(x) for x in samples), default=0.0)
    clipped = sum(1 for x in samples if abs(x) >= 0.9999)
    failed = []

    if args.expect_silence:
        asked = [c for c in cues if c["clip"] != "-"]
        print(f"  recorded {seconds:.1f} s, peak {peak:.6f}, sounds asked for: {len(asked)}")
        if peak != 0.0 or asked or seconds < 5:
            failed.append("not silent" if seconds >= 5 else "recording too short")
        print("  sound: " + ("FAIL: " + ", ".join(failed) if failed else "silent as it should be"))
        return 1 if failed else 0

    rms = block_rms(samples)
    steps = steps_from_log(args.log) if args.log else []
    print(f"  sound: recorded {seconds:.1f} s, {len(cues)} cues, peak {peak:.3f} "
          f"({20 * math.log10(max(peak, 1e-9)):.1f} dBFS), clipped samples {clipped}")
    if clipped:
        failed.append(f"{clipped} clipped samples")

    # One-shots: heard, and in their step. Repeats of a clip closer than
    # BURST (the coins of a payout) are heard as one burst.
    per_clip = defaultdict(lambda: {"count": 0, "heard": 0, "bursts": 0, "steps": defaultdict(int), "misplaced": 0})
    bursts = defaultdict(list)  # clip -> [[first frame, last frame, seconds]]
    for c in cues:
        if c["call"] != "play":
            continue
        info = per_clip[c["clip"]]
        info["count"] += 1
        f0 = c["frame"]
        runs = bursts[c["clip"]]
        if runs and f0 - runs[-1][1] < BURST * RATE:
            runs[-1][1] = f0
        else:
            runs.append([f0, f0, c["seconds"]])
        if steps:
            where = step_at(steps, f0 / RATE)
            for w in where:
                info["steps"][w] += 1
            expected = EXPECTED.get(c["clip"])
            if expected is not None and not (where & expected):
                info["misplaced"] += 1
    for clip, runs in bursts.items():
        info = per_clip[clip]
        for first, last, length in runs:
            during = rms_between(rms, first, last + int(min(length, 0.12) * RATE))
            before = rms_between(rms, first - int(0.1 * RATE), first)
            info["bursts"] += 1
            if during > before * 1.05 + 1e-4:
                info["heard"] += 1

    # Loops: from each cue with a clip until the channel's next change.
    loops = defaultdict(list)  # channel -> [(start, end, clip)]
    current = {}
    for c in cues:
        if c["call"] == "stop":  # everything stops at once
            for ch, (start, clip) in current.items():
                loops[ch].append((start, c["frame"], clip))
            current = {}
        if c["call"] != "loop":
            continue
        ch = c["channel"]
        if ch in current and (c["clip"] == "-" or c["clip"] != current[ch][1]):
            loops[ch].append((current[ch][0], c["frame"], current[ch][1]))
            del current[ch]
        if c["clip"] != "-" and ch not in current:
            current[ch] = (c["frame"], c["clip"])
    for ch, (start, clip) in current.items():
        loops[ch].append((start, len(samples), clip))
    for ch, spans in loops.items():
        clip = spans[0][2]
        info = per_clip[clip]
        total = sum(e - s for s, e, _ in spans) / RATE
        silent_blocks = 0
        for s, e, _ in spans:
            # Its first 30 ms (the mixer's fade-in; one run of many showed a
            # single quiet block there) and the last block before it stops
            # are left out.
            for b in range(s // BLOCK + 4, e // BLOCK - 1):
                if b < len(rms) and rms[b] < 1e-4:
                    silent_blocks += 1
                    print(f"    {clip} silent at {b * BLOCK / RATE:.2f} s ({(b * BLOCK - s) / RATE:.3f} s after it began)")
            if steps:
                for w in step_at(steps, s / RATE):
                    info["steps"][w] += 1
                expected = EXPECTED.get(clip)
                if expected is not None and not (step_at(steps, s / RATE) & expected):
                    info["misplaced"] += 1
        info["count"] += len(spans)
        info["bursts"] += len(spans)
        info["heard"] += len(spans) if silent_blocks == 0 else 0
        info["loop_seconds"] = total
        info["silent_blocks"] = silent_blocks
        if silent_blocks:
            failed.append(f"{clip} silent for {silent_blocks * 10} ms while on")

    for name in REQUIRED + sorted(set(per_clip) - set(REQUIRED)):
        info = per_clip.get(name)
        if not info or info["count"] == 0:
            print(f"    {name:12} never sounded")
            failed.append(f"{name} never sounded")
            continue
        where = ", ".join(f"{k} {v}" for k, v in sorted(info["steps"].items()))
        extra = f", {info['loop_seconds']:.1f} s on" if "loop_seconds" in info else ""
        heard = f"heard {info['heard']} of {info['bursts']}" + (" bursts" if info["bursts"] < info["count"] else "")
        print(f"    {name:12} {info['count']:3} times, {heard}{extra}; steps: {where or '-'}")
        if info["misplaced"]:
            failed.append(f"{name} {info['misplaced']} times outside its step")
        if info["heard"] < info["bursts"]:
            failed.append(f"{name} {heard}")

    print("  sound: " + ("FAIL: " + "; ".join(failed) if failed else "every check passed"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
