#!/usr/bin/env bash
# The same demo from gcc -O0, gcc -O3 -march=native and clang -O2 builds of the game, byte for byte, each
# built with warnings as errors. The arm64 comparison (qemu-user) is run by hand: compare-builds.sh --arm64.
# --prepare: only the builds, with the same settings (in CI, test.sh runs this ahead at the lowest priority).
set -euo pipefail
cd "$(dirname "$0")/../.."
args=()
[ "${1:-}" != --prepare ] || args=(--build-only)
BUILD_DIR=${FIGHTGAME_TEST_BUILD:-build} FIGHTGAME_WERROR=ON bash scripts/compare-builds.sh "${args[@]}"
