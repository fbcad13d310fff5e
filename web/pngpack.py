#!/usr/bin/env python3
"""Rewrites a PNG losslessly in fewer bytes: the same pixels, each row filtered with the PNG
filter that suits the picture best (all five are tried over the whole picture), compressed at
zlib's highest level. For the page's icons, which SDL_image writes with one fixed filter.
    pngpack.py FILE      (8-bit RGB or RGBA, not interlaced; anything else is left as it is)
"""
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        (n,) = struct.unpack(">I", data[at:at + 4])
        yield data[at + 4:at + 8], data[at + 8:at + 8 + n]
        at += 12 + n


def paeth(a, b, c):
    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def unfilter(raw, width, height, bpp):
    stride, rows, prev, at = width * bpp, [], bytearray(width * bpp), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], (prev[x - bpp] if x >= bpp else 0)
            line[x] = (line[x] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 255
        rows.append(bytes(line))
        prev = line
    return rows


def filtered(rows, kind, bpp):
    out, prev = bytearray(), bytes(len(rows[0]))
    for r in rows:
        out.append(kind)
        for x in range(len(r)):
            a = r[x - bpp] if x >= bpp else 0
            b, c = prev[x], (prev[x - bpp] if x >= bpp else 0)
            out.append((r[x] - (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 255)
        prev = r
    return bytes(out)


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def main(path):
    data = open(path, "rb").read()
    parts = list(chunks(data))
    header = parts[0][1]
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if depth != 8 or colour not in (2, 6) or interlace:
        return
    bpp = 3 if colour == 2 else 4
    rows = unfilter(zlib.decompress(b"".join(b for k, b in parts if k == b"IDAT")), width, height, bpp)
    best = min((zlib.compress(filtered(rows, kind, bpp), 9) for kind in range(5)), key=len)
    packed = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", best) + chunk(b"IEND", b"")
    if len(packed) < len(data):
        open(path, "wb").write(packed)


if __name__ == "__main__":
    main(sys.argv[1])
