#!/usr/bin/env python3
"""Counts pixels of a colour in regions of a PNG; exits non-zero naming every region that falls short.

    png_regions.py FILE WIDTH HEIGHT [NAME X0 Y0 X1 Y1 COLOUR MIN | @ X Y R G B]...

COLOUR is "light" (every channel over 170), "pink" (red and blue over 150, green under 140),
"cyan" (green and blue over 150, red under 140), "dark" (every channel under 40) or
"bright:N" (channel sum over N). Regions are pixel boxes from the top left, ends excluded. "@ X Y R G B" probes one pixel,
which must match within 3 levels per channel.
Decoded with zlib alone, so no imaging library is needed.
"""
import struct
import sys
import zlib


def decode(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, idat, ihdr = 8, b'', None
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        if kind == b'IHDR':
            ihdr = struct.unpack('>IIBBBBB', data[pos + 8:pos + 8 + n])
        elif kind == b'IDAT':
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    w, h, depth, colour = ihdr[:4]
    if depth != 8 or colour not in (2, 6):
        sys.exit(f'{path}: not 8-bit RGB or RGBA')
    bpp = 4 if colour == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    # Bytewise sums modulo 256 of whole rows at once, as big integers: the low seven bits of
    # every byte add without reaching the next byte, the top bit is their xor.
    low, high = int.from_bytes(b'\x7f' * stride, 'big'), int.from_bytes(b'\x80' * stride, 'big')

    def add(x, y):
        return ((x & low) + (y & low)) ^ ((x ^ y) & high)

    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            # Each byte plus every byte a whole number of pixels to its left: shifts doubling.
            x, shift = int.from_bytes(line, 'big'), 8 * bpp
            while shift < 8 * stride:
                x = add(x, (x >> shift))
                shift *= 2
            line = bytearray(x.to_bytes(stride, 'big'))
        elif f == 2:
            up = add(int.from_bytes(line, 'big'), int.from_bytes(prev, 'big'))
            line = bytearray(up.to_bytes(stride, 'big'))
        elif f in (3, 4):
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], prev[i - bpp] if i >= bpp else 0
                if f == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


def matcher(name):
    if name.startswith('bright:'):
        limit = int(name.split(':')[1])
        return lambda r, g, b: r + g + b > limit
    return {
        'light': lambda r, g, b: min(r, g, b) > 170,
        'pink': lambda r, g, b: r > 150 and b > 150 and g < 140,
        'cyan': lambda r, g, b: g > 150 and b > 150 and r < 140,
        'dark': lambda r, g, b: max(r, g, b) < 40,
    }[name]


def main():
    path, width, height, *specs = sys.argv[1:]
    w, h, bpp, rows = decode(path)
    if (w, h) != (int(width), int(height)):
        sys.exit(f'{path}: {w}x{h}, expected {width}x{height}')
    short = []
    i = 0
    while i < len(specs):
        if specs[i] == '@':
            x, y, *want = map(int, specs[i + 1:i + 6])
            got = list(rows[y][x * bpp:x * bpp + 3])
            if any(abs(g - e) > 3 for g, e in zip(got, want)):
                short.append(f'({x},{y}) is {got}, expected {want}')
            i += 6
            continue
        name, x0, y0, x1, y1, colour, least = specs[i:i + 7]
        i += 7
        test = matcher(colour)
        count = sum(1 for y in range(int(y0), int(y1)) for x in range(int(x0), int(x1))
                    if test(*rows[y][x * bpp:x * bpp + 3]))
        if count < int(least):
            short.append(f'{name}: {count} {colour} pixels, expected at least {least}')
    if short:
        sys.exit(f'{path}: ' + '; '.join(short))


main()
