#!/usr/bin/env python3
# Whether a screenshot of a benchmark case shows its content: reads an 8-bit
# RGB, RGBA or paletted PNG (not interlaced) and passes when it holds at least MIN_COLOURS
# distinct colours (counted on 4 bits a channel) and at least MIN_LIT of its
# pixels are not near black. Prints what it found; exits 1 when it fails.
#   screenContent.py FILE MIN_COLOURS MIN_LIT
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, width, height, depth, kind, interlace, packed, palette = 8, 0, 0, 0, 0, 0, b"", b""
    while at + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif tag == b"PLTE":
            palette = body
        elif tag == b"IDAT":
            packed += body
        at += 12 + length
    if depth != 8 or kind not in (2, 3, 6) or interlace:
        raise ValueError("only 8-bit RGB, RGBA or paletted PNG files without interlacing are read")
    channels = {2: 3, 3: 1, 6: 4}[kind]
    stride = width * channels
    raw = zlib.decompress(packed)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind_of_filter, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind_of_filter == 1:
                row[i] = (row[i] + left) & 255
            elif kind_of_filter == 2:
                row[i] = (row[i] + up) & 255
            elif kind_of_filter == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                row[i] = (row[i] + near[2]) & 255
        previous = row
        if kind == 3:
            row = bytearray(b"".join(palette[index * 3:index * 3 + 3] for index in row))
        rows.append(row)
    return width, height, 3 if kind == 3 else channels, rows


def main():
    path, min_colours, min_lit = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    try:
        width, height, channels, rows = read_png(path)
    except (OSError, ValueError, zlib.error) as problem:
        print(f"{path}: unreadable ({problem})")
        return 1
    colours, lit = set(), 0
    for row in rows:
        for x in range(0, width * channels, channels):
            red, green, blue = row[x], row[x + 1], row[x + 2]
            colours.add((red >> 4, green >> 4, blue >> 4))
            lit += red + green + blue > 48
    share = lit / max(1, width * height)
    fine = len(colours) >= min_colours and share >= min_lit
    print(f"{path}: {width} x {height}, {len(colours)} colours, {share:.0%} lit: {'shows its content' if fine else 'EMPTY'}")
    return 0 if fine else 1


if __name__ == "__main__":
    sys.exit(main())
