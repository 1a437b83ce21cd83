#!/usr/bin/env python3
"""crisp_icon.py <png>: passes when the picture is drawn on the pixel grid.

A small icon scaled down from a large drawing is mostly blended colours at its
edges; one drawn for its size is a handful of solid colours. Fails when fewer than
nine pixels in ten have one of the picture's five most frequent colours.
"""
import struct
import sys
import zlib
from collections import Counter


def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6) or body[12] != 0:
                raise SystemExit(f"{path}: only 8-bit RGB(A) without interlace is read here")
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    bpp = 4 if colour == 6 else 3
    stride = width * bpp
    prev = bytearray(stride)
    out = []
    i = 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += [bytes(line[x:x + bpp]) for x in range(0, stride, bpp)]
        prev = line
    return out


def main():
    px = pixels(sys.argv[1])
    common = sum(n for _, n in Counter(px).most_common(5))
    share = common / len(px)
    if share < 0.9:
        print(f"{sys.argv[1]}: only {share:.0%} of the pixels are solid colours: blurry")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
