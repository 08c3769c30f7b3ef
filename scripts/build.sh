#!/usr/bin/env bash
# Configures and builds everything (engine, game, asset generator, tests, benchmarks) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# FIGHTGAME_WERROR=ON|OFF turns warnings into errors (kept for later builds of the same folder).
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  ${FIGHTGAME_WERROR:+-DFIGHTGAME_WERROR=$FIGHTGAME_WERROR} >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
