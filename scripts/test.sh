#!/usr/bin/env bash
# Installs what is needed, checks the formatting (scripts/check-format.sh), builds everything with warnings
# as errors and runs every test; then the robustness passes: the whole suite again under AddressSanitizer +
# UndefinedBehaviorSanitizer (scripts/sanitize.sh), each fuzz target for 60 s (scripts/fuzz.sh), and the same
# demo from gcc -O0, gcc -O3 -march=native and clang -O2 builds (scripts/compare-builds.sh).
# FIGHTGAME_QUICK=1 runs the normal tests only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
# Every warning fails the build here.
FIGHTGAME_WERROR=ON bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600
if [ "${FIGHTGAME_QUICK:-0}" != 1 ]; then
  bash scripts/sanitize.sh
  FUZZ_SECONDS=${FUZZ_SECONDS:-60} bash scripts/fuzz.sh
  bash scripts/compare-builds.sh
fi
