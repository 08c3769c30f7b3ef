#!/usr/bin/env python3
"""Builds the fuzzers' seed corpora from the generated resource folder and the readers' test fixtures.

usage: make_corpus.py RESOURCES_DIR OUT_DIR

Writes OUT_DIR/<target>/ for each fuzz target (layout, skeleton, tilemap, settings, script, controls, replay,
packet).
Tile maps get their external tilesets appended after a line "=====" (the tilemap target's input format);
settings files get the leading mode byte of the settings target ('0' keep the checksum, '1' renew it).
"""
import hashlib
import pathlib
import re
import shutil
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SEP = b"\n=====\n"


def put(out: pathlib.Path, data: bytes, stem: str) -> None:
    out.mkdir(parents=True, exist_ok=True)
    digest = hashlib.sha1(data).hexdigest()[:12]
    (out / f"{stem}-{digest}").write_bytes(data)


def with_tilesets(tmx: pathlib.Path) -> bytes:
    data = tmx.read_bytes()
    parts = [data]
    for source in re.findall(rb'<tileset[^>]*\bsource="([^"]+)"', data):
        tsx = tmx.parent / source.decode("utf-8", "replace")
        if tsx.is_file():
            parts.append(tsx.read_bytes())
    return SEP.join(parts)


def packet_seeds() -> list:
    """Datagrams of the online packet format (docs/netplay.md), each led by its length byte."""
    def hdr(kind: int, token: int = 0) -> bytes:
        return bytes([0xF7, 1, kind]) + struct.pack("<Q", token)

    def inp(first, words, ack, frame, adv=0, hashes=()) -> bytes:
        b = hdr(3) + struct.pack("<IB", first, len(words)) + b"".join(struct.pack("<I", w) for w in words)
        b += struct.pack("<IIbB", ack, frame, adv, len(hashes))
        return b + b"".join(struct.pack("<IQ", f, h) for f, h in hashes)

    games = [
        [inp(0, [1, 2, 3], 0, 2), inp(2, [3, 0x101, 4, 5], 1, 6), inp(0, [1, 2], 0, 1)],
        [inp(0, [7] * 40, 5, 70, 3, [(60, 123)]), inp(60, [7] * 8, 5, 70, -3, [(60, 124), (120, 5)])],
        [hdr(5) + struct.pack("<II", 5, 3), hdr(6) + bytes([3]), hdr(6) + bytes([1])],
        [hdr(1) + struct.pack("<QQQ", 5, 0, 9), hdr(2) + struct.pack("<QQQ", 5, 6, 9),
         hdr(4) + struct.pack("<QB", 7, 3) + b"abc"],
    ]
    return [b"".join(bytes([len(p)]) + p for p in game) for game in games]


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    res = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    if not res.is_dir():
        print(f"make_corpus.py: no resource folder {res}", file=sys.stderr)
        return 1
    for target in ("layout", "skeleton", "tilemap", "settings", "script", "controls", "replay", "packet"):
        shutil.rmtree(out / target, ignore_errors=True)
        seeds = ROOT / "fuzz" / "seeds" / target
        if seeds.is_dir():
            for f in sorted(seeds.iterdir()):
                if f.is_file():
                    put(out / target, f.read_bytes(), f.stem)

    for f in sorted(res.rglob("*.ExportJson")):
        kind = "skeleton" if "Heros" in f.parts else "layout"
        put(out / kind, f.read_bytes(), f.stem)
    for f in sorted((ROOT / "tests/engine/ui/fixtures").rglob("*.ExportJson")):
        put(out / "layout", f.read_bytes(), f.stem)
    for f in sorted((ROOT / "tests/engine/skeleton/fixtures").rglob("*.ExportJson")):
        put(out / "skeleton", f.read_bytes(), f.stem)
    for base in (res, ROOT / "tests/engine/tilemap/fixtures"):
        for f in sorted(base.rglob("*.tmx")):
            put(out / "tilemap", with_tilesets(f), f.stem)
    for f in sorted((ROOT / "tests/scenarios").glob("*.txt")):
        put(out / "script", f.read_bytes(), f.stem)
    for f in sorted(ROOT.glob("tests/**/settings*.txt")):
        body = f.read_bytes()
        put(out / "settings", b"0" + body, f.stem)
        put(out / "settings", b"1" + body, f.stem)
    for f in sorted(ROOT.glob("tests/**/*controls*.txt")):
        put(out / "controls", f.read_bytes(), f.stem)
    for i, seed in enumerate(packet_seeds()):
        put(out / "packet", seed, f"game{i}")
    for target in sorted(p.name for p in out.iterdir() if p.is_dir()):
        print(f"corpus {target}: {len(list((out / target).iterdir()))} seeds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
