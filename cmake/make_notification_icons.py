#!/usr/bin/env python3
"""Draws the reminders' large icons: a gold ring with a gem, one gem colour
per icon, as PNGs named noty_ring_1.png ... noty_ring_5.png.

    make_notification_icons.py OUT_FOLDER [SIZE]

Standard library only, like make_icon.py (whose PNG writer it shares).
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_icon import chunk  # noqa: E402

GEMS = [  # ruby, sapphire, emerald, topaz, amethyst
    (220, 40, 60), (40, 90, 230), (30, 180, 90), (240, 170, 30), (160, 60, 210),
]
GOLD = (235, 190, 70)


def colour(x, y, gem):
    """RGBA of the point (x, y) in -1..1, y down, or None for the background."""
    # The gem: a rhombus above the band, its upper half lighter.
    gx, gy = x, y + 0.45
    if abs(gx) / 0.38 + abs(gy) / 0.3 <= 1.0:
        light = 1.15 if gy < 0 else 0.8
        if abs(gx) < 0.1:
            light += 0.15
        return tuple(min(255, int(c * light)) for c in gem) + (255,)
    # The band: an annulus under the gem, shaded by its angle.
    r = math.hypot(x, y - 0.2)
    if 0.48 <= r <= 0.66:
        shade = 0.75 + 0.25 * math.cos(math.atan2(y - 0.2, x) + 2.3)
        return tuple(int(c * shade) for c in GOLD) + (255,)
    return None


def draw(size, gem):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(3):
                for sx in range(3):
                    x = ((px + (sx + 0.5) / 3) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / 3) / size) * 2 - 1
                    c = colour(x * 1.15, y * 1.15, gem)
                    if c:
                        for i in range(4):
                            acc[i] += c[i]
            alpha = acc[3] // 9
            if alpha:
                coverage = acc[3] / 255
                row += bytes([min(255, int(acc[i] / coverage)) for i in range(3)] + [alpha])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def main():
    folder = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 96
    os.makedirs(folder, exist_ok=True)
    for number, gem in enumerate(GEMS, start=1):
        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(draw(size, gem), 9))
        png += chunk(b"IEND", b"")
        with open(os.path.join(folder, "noty_ring_%d.png" % number), "wb") as f:
            f.write(png)


if __name__ == "__main__":
    main()
