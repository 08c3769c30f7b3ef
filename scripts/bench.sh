#!/usr/bin/env bash
# Installs what is needed, builds in release mode and runs every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build-release} BUILD_TYPE=Release bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build-release}
for b in "$BUILD_DIR"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} "$b"
done
