#!/usr/bin/env python3
"""Draws a 16-bit PCM WAV file as a waveform picture (PNG), several seconds per row, for review.

Usage: waveform.py IN.wav OUT.png [--seconds-per-row S] [--width W]
Grey: the signal's min..max per pixel column. Red lines: -1 dBFS. Blue ticks: one per second.
Only the Python standard library is used.
"""
import argparse
import array
import struct
import sys
import wave
import zlib


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("wav")
    ap.add_argument("png")
    ap.add_argument("--seconds-per-row", type=float, default=10.0)
    ap.add_argument("--width", type=int, default=1600)
    args = ap.parse_args()
    with wave.open(args.wav, "rb") as w:
        if w.getsampwidth() != 2:
            sys.exit("waveform.py: 16-bit WAV expected")
        rate, channels = w.getframerate(), w.getnchannels()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    mono = data[::channels]
    per_row = int(rate * args.seconds_per_row)
    nrows = max(1, (len(mono) + per_row - 1) // per_row)
    row_h, width = 120, args.width
    height = nrows * row_h
    img = [bytearray(b"\xff\xff\xff" * width) for _ in range(height)]
    limit = 32767 * 10 ** (-1 / 20)
    for r in range(nrows):
        top, mid = r * row_h, r * row_h + row_h // 2
        half = row_h // 2 - 4
        for x in range(width):
            a = r * per_row + x * per_row // width
            b = r * per_row + (x + 1) * per_row // width
            seg = mono[a:b]
            for y in (mid - int(half * limit / 32767), mid + int(half * limit / 32767)):
                img[y][x * 3:x * 3 + 3] = b"\xdd\x44\x44"
            img[top][x * 3:x * 3 + 3] = b"\x99\x99\x99"
            if not seg:
                continue
            lo, hi = min(seg), max(seg)
            y0, y1 = mid - int(half * hi / 32767), mid - int(half * lo / 32767)
            for y in range(y0, y1 + 1):
                img[y][x * 3:x * 3 + 3] = b"\x30\x30\x30"
        for s in range(int(args.seconds_per_row) + 1):
            x = min(width - 1, int(s * width / args.seconds_per_row))
            for y in range(top, top + 6):
                img[y][x * 3:x * 3 + 3] = b"\x33\x55\xdd"
    write_png(args.png, width, height, img)
    print(f"waveform: {args.png}, {nrows} rows of {args.seconds_per_row:g} s")


if __name__ == "__main__":
    main()
