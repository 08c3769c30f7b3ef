#!/usr/bin/env bash
# Builds the whole test suite a second time with AddressSanitizer and UndefinedBehaviorSanitizer (gcc, in
# build-asan/) and runs it. Leak checking (LeakSanitizer, part of ASan) is on for every test, the scripted
# play-throughs (test_scenarios, which run the real fightgame) included. Any report fails the test that
# caused it: UBSan halts on the first finding, ASan and LSan exit non-zero.
#
#   bash scripts/sanitize.sh              # build and run everything
#   bash scripts/sanitize.sh -R scenario  # extra arguments go to ctest
#
# Left out: the tests that start a Java VM (test_jni, test_game_app's bridge tests, test_game_app_norev).
# The JVM handles SIGSEGV itself as part of normal running and keeps memory that LSan cannot see roots
# for, so under ASan it either dies at start-up or floods the leak report with the JVM's own blocks.
# Those tests run in the normal build (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
ASAN_DIR=${ASAN_DIR:-build-asan}
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# Also during the build: it runs the asset generator and lists each test program's tests.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
cmake -S . -B "$ASAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$ASAN_DIR" -j "$(nproc)"

ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$(nproc)" --timeout 1200 \
  -E '^(Jni|ToolJni|GameAppJvm)|JavaVm|Jvm' "$@"
