#!/usr/bin/python3
"""Draws the game's home-screen icon (a spinning top on the arena's sky blue) as PNG files.

The picture keeps to the middle 80 %, so a phone may cut it to a circle or a rounded square
(a "maskable" icon).

usage: webicons.py OUT_DIR [SIZE...]   (default sizes: 192 512)
"""
import math
import os
import struct
import sys
import zlib

SKY = (0x7F, 0xD3, 0xFF)
RIM = (0xE5, 0x39, 0x35)
BODY = (0xFF, 0xD2, 0x3F)
CAP = (0x26, 0x32, 0x38)
SHINE = (0xFF, 0xFF, 0xFF)


def colour_at(x, y):
    """The colour at (x, y) in a unit square, y down."""
    cx, cy = x - 0.5, y - 0.5
    # The stem standing on the disc.
    if abs(cx) < 0.035 and -0.2 < cy < 0.0:
        return SHINE if cx < -0.01 else CAP
    if math.hypot(cx, (cy + 0.2) / 0.5) < 0.035:
        return CAP
    # The disc seen from a little above, in rings, a shadow under it.
    r = math.hypot(cx, cy / 0.5)
    if r < 0.07:
        return CAP
    if r < 0.36:
        return RIM if int(r / 0.072) % 2 == 0 else BODY
    if r < 0.39:
        return CAP
    shadow = math.hypot(cx / 1.05, (cy - 0.12) / 0.25)
    if shadow < 0.38:
        return tuple(int(c * 0.82) for c in SKY)
    # A soft highlight on the sky, as the arena's light comes from the upper left.
    glow = max(0.0, 1 - math.hypot(x - 0.25, y - 0.2) / 0.55)
    return tuple(int(c + (255 - c) * 0.25 * glow) for c in SKY)


def render(size, samples=3):
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            acc = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size,
                                  (py + (sy + 0.5) / samples) / size)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            n = samples * samples
            row += bytes((acc[0] // n, acc[1] // n, acc[2] // n))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    out = sys.argv[1]
    sizes = [int(s) for s in sys.argv[2:]] or [192, 512]
    os.makedirs(out, exist_ok=True)
    for size in sizes:
        path = os.path.join(out, f"icon-{size}.png")
        with open(path, "wb") as f:
            f.write(png(size, render(size)))
        print(f"webicons: {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
