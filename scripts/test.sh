#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test; then the robustness passes: the whole
# suite again under AddressSanitizer + UndefinedBehaviorSanitizer (scripts/sanitize.sh) and each fuzz
# target for 60 s (scripts/fuzz.sh), and the same demo from gcc -O0, gcc -O3 -march=native and clang -O2 builds
# (scripts/compare-builds.sh). FIGHTGAME_QUICK=1 runs the normal tests only (with the web build's).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600
# The web build (scripts/web.sh; its libraries are built once into build-web-libs/): the Node program
# against the desktop one, the site in headless Chromium. FIGHTGAME_WEB=0 skips it.
if [ "${FIGHTGAME_WEB:-1}" != 0 ]; then
  bash scripts/web.sh
  python3 -m unittest discover -s tests/web -p 'test_*.py' -v
fi
if [ "${FIGHTGAME_QUICK:-0}" != 1 ]; then
  bash scripts/sanitize.sh
  FUZZ_SECONDS=${FUZZ_SECONDS:-60} bash scripts/fuzz.sh
  bash scripts/compare-builds.sh
fi
