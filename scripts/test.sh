#!/usr/bin/env bash
# Installs what is needed, checks the formatting (scripts/check-format.sh) and the layers of game/
# (scripts/check-includes.py), builds everything and runs every test; then the robustness passes: the whole
# suite again under AddressSanitizer + UndefinedBehaviorSanitizer (scripts/sanitize.sh) and each fuzz target
# for 60 s (scripts/fuzz.sh). FIGHTGAME_QUICK=1 runs the normal tests only.
#
# In CI (CI=true) the normal pass and the sanitizer pass are one: a single build with the sanitizers
# (at -O1) runs every test, so the code is compiled once, not twice. Locally both passes run as before,
# so that a plain build is also tested.
#
# Stages run in this order, each timed on one line "stage NAME: N s (processor: ...)": setup, format,
# then build + tests (or, in CI, the sanitized build + tests), fuzz, then every executable
# scripts/test-stages/*.sh in name order
# (e.g. 20-web.sh, 30-compilers.sh, 40-network.sh: further builds and test suites), each given the build
# folder of the tests in FIGHTGAME_TEST_BUILD. A stage that fails ends the run with its exit code. In CI a
# further stage that can build ahead (scripts/test-stages/README.md) does so at idle priority meanwhile.
set -euo pipefail
cd "$(dirname "$0")/.."

# Runs one stage and prints its wall time and the processor time it used (a figure that a loaded machine
# does not inflate: on a machine of its own with two cores a stage takes about half its processor time).
stage() {
  local name=$1
  shift
  echo "== stage $name" >&2
  local status=0
  local TIMEFORMAT="stage $name: %0R s (processor: %0U s user, %0S s system)"
  time { "$@" || status=$?; }
  [ $status -eq 0 ] || echo "stage $name failed ($status)" >&2
  return $status
}

stage setup bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
TEST_BUILD=$BUILD_DIR
# CI's builds (sanitized, fuzzers, web, compilers) compile each target's files a batch at a time, a CMake
# unity build: about half the compile time of a build from scratch. Local builds compile file by file.
if [ "${CI:-}" = true ]; then
  export FIGHTGAME_UNITY=${FIGHTGAME_UNITY:-ON}
fi
if [ "${FIGHTGAME_CORE:-1}" = 0 ]; then
  # A job of its own for further stages (FIGHTGAME_STAGES): they build what they need themselves.
  echo "stage format, includes, build, tests, fuzz: not run (FIGHTGAME_CORE=0)" >&2
elif [ "${CI:-}" = true ] && [ "${FIGHTGAME_QUICK:-0}" != 1 ]; then
  stage format bash scripts/check-format.sh
  stage includes python3 scripts/check-includes.py
  # The test programs' own code unoptimised (it compiles two to three times faster); the code under test
  # keeps -O1.
  export SANITIZE_OPT=${SANITIZE_OPT:--O1} SANITIZE_TEST_OPT=${SANITIZE_TEST_OPT:--O0}
  stage sanitized-build-and-tests bash scripts/sanitize.sh
  TEST_BUILD=${ASAN_DIR:-build-asan}
  stage fuzz env FUZZ_RESOURCES="$TEST_BUILD/Resources" FUZZ_SECONDS="${FUZZ_SECONDS:-60}" bash scripts/fuzz.sh
else
  stage format bash scripts/check-format.sh
  stage includes python3 scripts/check-includes.py
  # Every warning fails this build (the compiler stage checks the same in CI).
  stage build env FIGHTGAME_WERROR=ON bash scripts/build.sh
  stage tests ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600
  if [ "${FIGHTGAME_QUICK:-0}" != 1 ]; then
    stage sanitize bash scripts/sanitize.sh
    stage fuzz env FUZZ_SECONDS="${FUZZ_SECONDS:-60}" bash scripts/fuzz.sh
  fi
fi
# FIGHTGAME_STAGES chooses the further stages by name ("20-web 30-compilers"; "none": none; default:
# all) and FIGHTGAME_CORE=0 leaves out the game's own stages, so that a CI of several machines can give
# the longer stages jobs of their own.
stages=()
for extra in scripts/test-stages/*.sh; do
  [ -x "$extra" ] || continue
  case " ${FIGHTGAME_STAGES:-all} " in
    *" all "* | *" $(basename "$extra" .sh) "*) stages+=("$extra") ;;
    *) echo "stage $(basename "$extra" .sh): not chosen (FIGHTGAME_STAGES)" >&2 ;;
  esac
done
# In CI a stage that can build ahead (a line "# --prepare: ..." in it) starts now with --prepare at the
# lowest processor priority (SCHED_IDLE): it builds with what the stages before it leave idle (the web
# stage's browser tests mostly wait), and the stage itself then finds its programs built. Only beside the
# test build's resource folder (with FIGHTGAME_CORE=0 each stage makes its own).
declare -A ahead=()
trap 'for pid in "${ahead[@]}"; do kill -- "-$pid" 2>/dev/null || true; done' EXIT
if [ "${CI:-}" = true ] && [ -d "$TEST_BUILD/Resources" ]; then
  idle=(nice -n 19)
  ! command -v chrt >/dev/null || idle=(chrt --idle 0)
  for extra in "${stages[@]}"; do
    grep -q '^# --prepare:' "$extra" || continue
    name=$(basename "$extra" .sh)
    echo "stage $name: builds ahead at idle priority (log: $TEST_BUILD/ahead-$name.log)" >&2
    # A process group of its own (set -m), so that an early end of the run stops the whole build; the same
    # session, since a new one (setsid) would be a scheduling group of its own with an equal share.
    set -m
    "${idle[@]}" env FIGHTGAME_TEST_BUILD="$TEST_BUILD" bash "$extra" --prepare >"$TEST_BUILD/ahead-$name.log" 2>&1 &
    ahead[$name]=$!
    set +m
  done
fi
# run_stage NAME SCRIPT: the stage, after the rest of its build ahead (counted in the stage's time).
run_stage() {
  if [ -n "${ahead[$1]:-}" ]; then
    # A failed build ahead is built again (and its errors shown) by the stage itself.
    wait "${ahead[$1]}" || echo "stage $1: the build ahead failed (see its log); the stage builds again" >&2
    unset "ahead[$1]"
  fi
  env FIGHTGAME_TEST_BUILD="$TEST_BUILD" bash "$2"
}
for extra in "${stages[@]}"; do
  name=$(basename "$extra" .sh)
  stage "$name" run_stage "$name" "$extra"
done
