#!/usr/bin/env python3
"""Writes the program's icon: one 48 x 48 image in 32-bit colour (BGRA with a bitmap mask).

Usage: make_icon.py OUTPUT.ico
The picture is a teal disc with a white ring, drawn here so the build needs no image tools.
"""
import struct
import sys

SIZE = 48


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2.0
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    if d > 23.0:
        return (0, 0, 0, 0)
    if 11.0 <= d <= 16.0 or (x > 28 and y > 28 and abs((x - 28) - (y - 28)) < 3 and d < 22):
        return (255, 255, 255, 255)
    return (0x88, 0x96, 0x00, 255)  # B, G, R, A: teal


def main(path):
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up, as a DIB stores them
        rows.append(b"".join(bytes(pixel(x, y)) for x in range(SIZE)))
    xor = b"".join(rows)
    mask_row = ((SIZE + 31) // 32) * 4
    mask = bytes(mask_row * SIZE)  # the alpha channel decides; the mask stays opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as out:
        out.write(directory + entry + image)


if __name__ == "__main__":
    main(sys.argv[1])
