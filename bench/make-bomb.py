#!/usr/bin/env python3
"""Small files that decode to very large pictures, for bench/memory.sh.

  make-bomb.py rle-bmp WIDTH HEIGHT PATH         an RLE8 BMP, stored bottom-up
  make-bomb.py interlaced-png WIDTH HEIGHT PATH  an Adam7-interlaced RGB PNG

Each row is one colour, changing every 256 rows, with runs of a second
colour across it, so the screens made from them are not blank.
"""
import struct
import sys
import zlib


def colour_of_row(y):
    return (y // 256) % 16


def rle_bmp(width, height, path):
    palette = b''.join(bytes((i * 17, 255 - i * 17, (i * 53) % 256, 0)) for i in range(16)) + bytes(4 * 240)
    rows = {}
    with open(path, 'wb') as out:
        offset = 14 + 40 + len(palette)
        out.write(b'BM' + struct.pack('<IHHI', 0, 0, 0, offset))
        out.write(struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 1, 0, 2835, 2835, 256, 0))
        out.write(palette)
        for stored in range(height):
            key = colour_of_row(height - 1 - stored)
            if key not in rows:
                codes = bytearray()
                x, stripe = 0, 0
                while x < width:
                    run = min(255, width - x)
                    codes += bytes((run, key if stripe % 2 == 0 else 15 - key))
                    x, stripe = x + run, stripe + 1
                rows[key] = bytes(codes) + b'\x00\x00'
            out.write(rows[key])
        out.write(b'\x00\x01')


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)


ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))


def interlaced_png(width, height, path):
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 1)))
        pack = zlib.compressobj(9)
        pending = bytearray()
        for x0, y0, dx, dy in ADAM7:
            columns = (width - x0 + dx - 1) // dx
            if columns <= 0:
                continue
            rows = {}
            for y in range(y0, height, dy):
                key = colour_of_row(y)
                if key not in rows:
                    rows[key] = b'\x00' + bytes((key * 17, 255 - key * 17, (key * 53) % 256)) * columns
                pending += pack.compress(rows[key])
                if len(pending) >= 1 << 20:
                    out.write(chunk(b'IDAT', bytes(pending)))
                    pending.clear()
        pending += pack.flush()
        out.write(chunk(b'IDAT', bytes(pending)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    kind, width, height, path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    {'rle-bmp': rle_bmp, 'interlaced-png': interlaced_png}[kind](width, height, path)
