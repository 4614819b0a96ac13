#!/usr/bin/env python3
"""Makes a screenshot small enough to commit: scales an 8-bit RGB or RGBA PNG down by a whole factor
(averaging each block of pixels), drops the alpha channel and rounds each colour channel to fewer
levels, so the picture compresses well. Standard library only.

  tools/png-shrink.py IN.png OUT.png [--factor 2] [--levels 32]
"""

import argparse
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG file" % path)
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("%s: no header" % path)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("%s: only 8-bit RGB or RGBA without interlacing is read" % path)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--factor", type=int, default=2)
    parser.add_argument("--levels", type=int, default=32)
    args = parser.parse_args()
    if args.factor < 1 or not 2 <= args.levels <= 256:
        sys.exit("png-shrink: --factor must be at least 1 and --levels 2 to 256")
    try:
        width, height, channels, rows = read_png(args.source)
    except (OSError, ValueError, zlib.error) as e:
        sys.exit("png-shrink: %s" % e)
    k, step = args.factor, 255.0 / (args.levels - 1)
    out_w, out_h = width // k, height // k
    out = []
    for y in range(out_h):
        line = bytearray(out_w * 3)
        block = rows[y * k:(y + 1) * k]
        for x in range(out_w):
            for ch in range(3):
                total = 0
                for r in block:
                    base = x * k * channels + ch
                    total += sum(r[base + i * channels] for i in range(k))
                value = total / (k * k)
                line[x * 3 + ch] = min(255, int(round(round(value / step) * step)))
        out.append(line)
    write_png(args.target, out_w, out_h, out)


if __name__ == "__main__":
    main()
