#!/usr/bin/env python3
"""Draws the game's icon: a faceted gem on a transparent square, as a PNG.

    make_icon.py OUT.png [SIZE]

Standard library only (zlib for the PNG), so it runs at build time anywhere.
"""
import struct
import sys
import zlib


def gem_colour(x, y):
    """RGBA of the point (x, y) in -1..1, y down, or None outside the gem."""
    # Outline: a flat table on top, a crown down to the girdle, a pavilion
    # down to the point.
    if y < -0.55 or y > 0.85:
        return None
    if y < -0.2:  # crown: widens from the table to the girdle
        half = 0.45 + (y + 0.55) / 0.35 * 0.45
    else:  # pavilion: narrows to the point
        half = 0.9 * (0.85 - y) / 1.05
    if abs(x) > half:
        return None
    # Facets: bands across x, lighter towards the upper left light.
    facet = int((x + half) / (2 * half) * 5) if half > 0 else 0
    shade = [1.0, 0.82, 0.68, 0.55, 0.42][min(facet, 4)]
    if y < -0.2:
        shade = min(1.0, shade + 0.15)
    return (int(40 * shade), int(150 * shade), min(255, int(230 * shade + 25)), 255)


def rasterise(size, colour_at, zoom):
    """RGBA rows of a size x size picture (each row led by PNG filter byte 0);
    colour_at(x, y) gives the colour at x, y in -zoom..zoom, or None."""
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter type: none
        for px in range(size):
            # 3 x 3 samples for smooth edges.
            acc = [0, 0, 0, 0]
            for sy in range(3):
                for sx in range(3):
                    x = ((px + (sx + 0.5) / 3) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / 3) / size) * 2 - 1
                    c = colour_at(x * zoom, y * zoom)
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


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, size, pixels):
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(pixels, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 256
    write_png(out, size, rasterise(size, gem_colour, 1.1))


if __name__ == "__main__":
    main()
