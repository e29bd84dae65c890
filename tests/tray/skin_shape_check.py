#!/usr/bin/python3
"""Compares a screenshot with a skin's mask: the desktop must show through wherever the mask
has its key colour (white), and the skin must cover the rest.

Usage: skin_shape_check.py MASK.bmp SHOT.ppm LEFT TOP RRGGBB
MASK.bmp is a 24-bit BMP, SHOT.ppm a binary PPM (grim -t ppm) of the output, LEFT TOP where
the window's picture starts on it and RRGGBB the desktop's background colour.
"""
import struct
import sys


def read_bmp(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        sys.exit(f"{path}: {bits} bits per pixel, expected 24")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        row = y if height < 0 else abs(height) - 1 - y
        start = offset + row * stride
        rows.append(data[start:start + width * 3])
    return width, abs(height), rows


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def main():
    mask_path, shot_path, left, top, background = sys.argv[1:6]
    left, top = int(left), int(top)
    background = bytes.fromhex(background)
    width, height, mask = read_bmp(mask_path)
    shot_width, shot_height, shot = read_ppm(shot_path)
    if left < 0 or top < 0 or left + width > shot_width or top + height > shot_height:
        sys.exit(f"the window ({width}x{height} at {left},{top}) is not all on the output")
    outside = covered = see_through_wrong = skin_missing = 0
    for y in range(height):
        for x in range(width):
            i = ((top + y) * shot_width + left + x) * 3
            shown = shot[i:i + 3]
            if mask[y][x * 3:x * 3 + 3] == b"\xff\xff\xff":
                outside += 1
                see_through_wrong += shown != background
            else:
                covered += 1
                skin_missing += shown == background
    print(f"{outside} pixels outside the shape ({see_through_wrong} not the desktop), "
          f"{covered} inside ({skin_missing} showing the desktop)")
    if outside == 0 or see_through_wrong > 0 or skin_missing > covered // 100:
        sys.exit(1)


main()
