#!/usr/bin/env bash
# The web build (scripts/web.sh; its libraries are built once into a cache outside the clone): the Node
# program against the desktop one, the site in headless Chromium. FIGHTGAME_WEB=0 skips it.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "${FIGHTGAME_WEB:-1}" != 0 ] || { echo "web stage skipped (FIGHTGAME_WEB=0)"; exit 0; }
export BUILD_DIR=${FIGHTGAME_TEST_BUILD:-build}
# The desktop program may be the sanitized one (CI): its known leaks stay quiet as in its own pass.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
bash scripts/web.sh
# The tests compare the Node program with the desktop one: as a job of its own (FIGHTGAME_CORE=0) this stage
# builds that too (in CI's whole run the sanitized build already holds it).
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target fightgame
python3 -m unittest discover -s tests/web -p 'test_*.py' -v
