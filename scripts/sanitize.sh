#!/usr/bin/env bash
# Builds the whole test suite a second time with AddressSanitizer and UndefinedBehaviorSanitizer (gcc, in
# build-asan/) and runs it. Leak checking (LeakSanitizer, part of ASan) is on for every test, the scripted
# play-throughs (test_scenarios, which run the real fightgame) included. Any report fails the test that
# caused it: UBSan halts on the first finding, ASan and LSan exit non-zero.
#
#   bash scripts/sanitize.sh              # build and run everything
#   bash scripts/sanitize.sh -R scenario  # extra arguments go to ctest
#
# The tests that start a Java VM or open a window on an X server run without leak checking (see below).
set -euo pipefail
cd "$(dirname "$0")/.."
ASAN_DIR=${ASAN_DIR:-build-asan}
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# Also during the build: it runs the asset generator and lists each test program's tests.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
# SANITIZE_OPT (e.g. -O1, as CI uses it: quicker to compile, and the build then runs the normal tests too)
# replaces the optimisation of the RelWithDebInfo build; line tables stay for the reports.
# SANITIZE_TEST_OPT (CI: -O0) does the same for the test programs' own code only, which then compiles
# two to three times faster; the engine and the game under test keep SANITIZE_OPT.
# FIGHTGAME_UNITY=ON (CI) compiles each target's files a batch at a time (a CMake unity build).
OPT=()
if [ -n "${SANITIZE_OPT:-}" ]; then
  OPT=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="$SANITIZE_OPT -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$SANITIZE_OPT -g1 -DNDEBUG")
fi
OPT+=(-DFIGHTGAME_TEST_OPT="${SANITIZE_TEST_OPT:-}" -DCMAKE_UNITY_BUILD="${FIGHTGAME_UNITY:-OFF}")
cmake -S . -B "$ASAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${OPT[@]}" \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$ASAN_DIR" -j "$(nproc)"

# Tests with a Java VM (the bridge) or an X server (the windowed desktop checks) run without leak checking:
# the JVM keeps blocks that LSan finds no roots for, and handles SIGSEGV itself as part of normal running;
# SDL unloads the X11 and GL driver libraries it opened at shut-down, so their one-time allocations show
# up as leaks in an unknown module (the GPU window tests open Mesa's EGL driver the same way). Memory
# errors and undefined behaviour are still checked in them.
OUTSIDE='^(JniTest\.|ToolJniTest\.|ToolJniWithoutRevMessage\.|DesktopChecks\.|SdlRenderer\.GpuWindow|RedrawCheck\.AGpuWindow)'
failed=0
ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$(nproc)" --timeout 1200 -E "$OUTSIDE" "$@" || failed=1
ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:handle_segv=0:allow_user_segv_handler=1" \
  ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$(nproc)" --timeout 1200 -R "$OUTSIDE" "$@" || failed=1
exit $failed
