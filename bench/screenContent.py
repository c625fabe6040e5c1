#!/usr/bin/env python3
"""What a screenshot of a comparison case shows.

    screenContent.py FILE.png

Prints "LIT COLOURS": the percentage of pixels with a colour channel above
12 of 255 (the comparison scenes draw over black) and the number of
distinct colours, counted on 4 bits a channel; or "- -" when the file is
missing or not an 8-bit, non-interlaced PNG (grey, RGB, palette, grey and
alpha, or RGBA: encoders pick the smallest). bench/loveCompare.sh checks
with it that each case's screenshot shows its content, on both sides alike.
"""
import struct
import sys
import zlib


def read_png(path):
    """Width, height, and rows of (red, green, blue) tuples; None when unread."""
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
        previous = line
        if colour == 3:
            pixels = [tuple(palette[i * 3:i * 3 + 3].ljust(3, b"\0")) for i in line]
        elif channels < 3:
            pixels = [(line[x],) * 3 for x in range(0, stride, channels)]
        else:
            pixels = [tuple(line[x:x + 3]) for x in range(0, stride, channels)]
        rows.append(pixels)
    return width, height, rows


def main():
    try:
        image = read_png(sys.argv[1])
    except (OSError, IndexError, zlib.error, struct.error):
        image = None
    if image is None:
        print("- -")
        return
    width, height, rows = image
    drawn, colours = 0, set()
    for line in rows:
        for red, green, blue in line:
            if red > 12 or green > 12 or blue > 12:
                drawn += 1
            colours.add((red >> 4, green >> 4, blue >> 4))
    print("%.1f %d" % (100.0 * drawn / max(1, width * height), len(colours)))


if __name__ == "__main__":
    main()
