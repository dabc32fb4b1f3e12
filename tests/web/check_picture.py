#!/usr/bin/env python3
"""Checks a picture of the web page the way the desktop screenshot tests do:
the PNG has the expected size and is not blank (enough distinct colours, no
single colour covering nearly all of it), and each object the page said it
shows is drawn in its box: enough of the box's pixels stand out from the
colour just around the box. Standard library only.

    check_picture.py <png> <width> <height> [<boxes.json>]

boxes.json: {"name": [x, y, width, height], ...} in pixels from the top left.
"""
import json
import struct
import sys
import zlib
from collections import Counter


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, chunks, idat = 8, {}, b''
    while pos < len(data):
        size, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b'IDAT':
            idat += body
        else:
            chunks.setdefault(kind, body)
        pos += 12 + size
    width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', chunks[b'IHDR'])
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError('only 8-bit RGB or RGBA without interlacing')
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1: line[i] = (line[i] + left) & 255
            elif kind == 2: line[i] = (line[i] + up) & 255
            elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


BAND = 8             # pixels around a box that give its surroundings' colour
STANDS_OUT = 48      # summed channel difference from that colour
DRAWN_SHARE = 0.025  # share of a box's pixels that must stand out


def pixel(rows, channels, x, y):
    return rows[y][x * channels:x * channels + 3]


def drawn_share(rows, channels, width, height, box):
    """The share of the box's pixels that differ from the median colour of a
    band around it."""
    x0, y0 = max(0, int(box[0])), max(0, int(box[1]))
    x1, y1 = min(width, int(box[0] + box[2])), min(height, int(box[1] + box[3]))
    if x1 - x0 < 2 or y1 - y0 < 2:
        return 0.0
    band = []
    for y in range(max(0, y0 - BAND), min(height, y1 + BAND), 2):
        for x in range(max(0, x0 - BAND), min(width, x1 + BAND), 2):
            if not (x0 <= x < x1 and y0 <= y < y1):
                band.append(pixel(rows, channels, x, y))
    if not band:
        return 1.0  # the box is the whole picture: the blank test covers it
    around = [sorted(p[c] for p in band)[len(band) // 2] for c in range(3)]
    inside = [pixel(rows, channels, x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 2)]
    out = sum(1 for p in inside if sum(abs(p[c] - around[c]) for c in range(3)) > STANDS_OUT)
    return out / len(inside)


def main():
    path, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    width, height, channels, rows = read_png(path)
    if (width, height) != (want_w, want_h):
        sys.exit(f'{path}: {width}x{height}, expected {want_w}x{want_h}')
    colours = Counter()
    for row in rows[::4]:
        for x in range(0, width * channels, 4 * channels):
            colours[row[x:x + 3]] += 1
    total = sum(colours.values())
    top = colours.most_common(1)[0][1] / total
    if len(colours) < 64 or top > 0.9:
        sys.exit(f'{path}: looks blank ({len(colours)} colours, the commonest covers {top:.0%})')
    shown = []
    if len(sys.argv) > 4:
        for name, box in json.load(open(sys.argv[4])).items():
            share = drawn_share(rows, channels, width, height, box)
            if share < DRAWN_SHARE:
                sys.exit(f'{path}: nothing drawn where the {name} is ({box}): {share:.0%} of it stands out')
            shown.append(f'{name} {share:.0%}')
    print(f'{path}: {width}x{height}, {len(colours)} colours, the commonest covers {top:.0%}' +
          (', drawn: ' + ', '.join(shown) if shown else ''))


if __name__ == '__main__':
    main()
