#!/usr/bin/env bash
# The same demo from gcc -O0, gcc -O3 -march=native and clang -O2 builds of the game, byte for byte, each
# built with warnings as errors. The arm64 comparison (qemu-user) is run by hand: compare-builds.sh --arm64.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${FIGHTGAME_TEST_BUILD:-build} FIGHTGAME_WERROR=ON bash scripts/compare-builds.sh
