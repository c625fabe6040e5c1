#!/usr/bin/env python3
"""The share of a screenshot's pixels that something was drawn on.

    screenCoverage.py FILE.png

Prints the percentage of pixels with a colour channel above 12 of 255 (the
comparison scenes draw lit sprites, text and particles over black), or
"-" when the file is missing or not an 8-bit, non-interlaced PNG (grey,
RGB, palette, grey and alpha, or RGBA: encoders pick the smallest). bench/loveCompare.sh checks with it that each case's screenshot shows
its content, on both sides alike.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at, chunks, header, palette = 8, [], None, b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        elif kind == b"PLTE":
            palette = body
        at += 12 + length
    if header is None:
        return None
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        return None
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            upLeft = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                estimate = left + up - upLeft
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - upLeft)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else upLeft)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows, colour, palette


def main():
    try:
        image = read_png(sys.argv[1])
    except (OSError, IndexError, zlib.error, struct.error):
        image = None
    if image is None:
        print("-")
        return
    width, height, channels, rows, colour, palette = image
    if colour == 3:
        lit_index = [max(palette[i * 3:i * 3 + 3] or b"\0") > 12 for i in range(256)]
    drawn = 0
    for line in rows:
        for x in range(0, width * channels, channels):
            if colour == 3:
                lit = lit_index[line[x]]
            elif channels < 3:
                lit = line[x] > 12
            else:
                lit = line[x] > 12 or line[x + 1] > 12 or line[x + 2] > 12
            if lit:
                drawn += 1
    print("%.1f" % (100.0 * drawn / (width * height)))


if __name__ == "__main__":
    main()
