#!/usr/bin/env python3
"""Builds the fuzzers' seed corpora from the generated resource folder and the readers' test fixtures.

usage: make_corpus.py RESOURCES_DIR OUT_DIR

Writes OUT_DIR/<target>/ for each fuzz target (layout, skeleton, tilemap, settings, script, controls).
Tile maps get their external tilesets appended after a line "=====" (the tilemap target's input format);
settings files get the leading mode byte of the settings target ('0' keep the checksum, '1' renew it).
"""
import hashlib
import pathlib
import re
import shutil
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


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    res = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    if not res.is_dir():
        print(f"make_corpus.py: no resource folder {res}", file=sys.stderr)
        return 1
    for target in ("layout", "skeleton", "tilemap", "settings", "script", "controls"):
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
    for target in sorted(p.name for p in out.iterdir() if p.is_dir()):
        print(f"corpus {target}: {len(list((out / target).iterdir()))} seeds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
