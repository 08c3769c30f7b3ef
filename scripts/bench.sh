#!/usr/bin/env bash
# Installs what is needed, builds the benchmarks in release mode and runs every figure: the engine's own
# benchmarks, then the game's (simulation in demo mode and in fights built directly, drawing with the
# software renderer and with the GPU renderer under Xvfb, start-up headless and windowed, memory, asset
# generation, the game in a real window beside minimal SDL programs). Each game figure prints one JSON
# summary line (min / median / p99 beside its reference
# measured in the same run, its target and "ok"); all of them are repeated together at the end and kept
# in $BUILD_DIR/bench-results.jsonl.
# Environment: BUILD_DIR (default build-release), BENCH_CPU (the core of the one-core figures, default 2),
# BENCH_SKIP_SETUP=1 / BENCH_SKIP_BUILD=1 to reuse an installed machine / a finished build, BENCH_JOBS
# (default: all cores) for the build, BENCH_WINDOW_SECONDS / BENCH_WINDOW_REPEATS (default 20 / 3) for the
# window figures; BENCH_SKIP_WEB=1 leaves out the web build's figures (bench/web/).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-release}
CPU=${BENCH_CPU:-2}
[ "${BENCH_SKIP_SETUP:-0}" = 1 ] || bash scripts/setup.sh
if [ "${BENCH_SKIP_BUILD:-0}" != 1 ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD_DIR" -j "${BENCH_JOBS:-$(nproc)}" --target assets fightgame bench_engine bench_skeleton \
    bench_demo bench_simulation bench_state bench_draw bench_startup startup_probe bench_memory bench_assets bench_window \
    bench_net
fi
export SDL_AUDIODRIVER=dummy
RESULTS="$BUILD_DIR/bench-results.jsonl"
: >"$RESULTS"
XVFB=(xvfb-run -a -s "-screen 0 1024x768x24" env SDL_VIDEODRIVER=x11)

# Runs one figure; its JSON lines go to the results (and the terminal), everything else to the terminal. A
# benchmark that fails leaves a line saying so, and the other figures still run.
figure() {
  local name=$1
  shift
  echo "== $name" >&2
  local status=0
  "$@" >"$BUILD_DIR/bench-$name.out" || status=$?
  while IFS= read -r line; do
    case $line in
      '{'*) echo "$line" | tee -a "$RESULTS" ;;
      *) echo "$line" >&2 ;;
    esac
  done <"$BUILD_DIR/bench-$name.out"
  rm -f "$BUILD_DIR/bench-$name.out"
  if [ "$status" -ne 0 ]; then
    echo "{\"figure\":\"$name\",\"failed\":\"exit code $status\"}" | tee -a "$RESULTS"
  fi
}

for b in "$BUILD_DIR"/bench/bench_* "$BUILD_DIR"/bench/skeleton/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")" >&2
  SDL_VIDEODRIVER=dummy "$b" >&2 || echo "$(basename "$b") failed" >&2
done

G="$BUILD_DIR/bench/game"
figure simulation_demo env SDL_VIDEODRIVER=dummy taskset -c "$CPU" "$G/bench_demo"
figure simulation env SDL_VIDEODRIVER=dummy taskset -c "$CPU" "$G/bench_simulation"
figure fight_state env SDL_VIDEODRIVER=dummy taskset -c "$CPU" "$G/bench_state"
figure draw_software env SDL_VIDEODRIVER=dummy taskset -c "$CPU" "$G/bench_draw" --software
figure draw_gpu "${XVFB[@]}" "$G/bench_draw" --gpu
figure startup_headless env SDL_VIDEODRIVER=dummy "$G/bench_startup" headless
figure startup_window "${XVFB[@]}" "$G/bench_startup" window
figure memory env SDL_VIDEODRIVER=dummy "$G/bench_memory"
figure window "${XVFB[@]}" "$G/bench_window" "${BENCH_WINDOW_SECONDS:-20}" "${BENCH_WINDOW_REPEATS:-3}"
figure build_assets "$G/bench_assets"
figure netplay "$BUILD_DIR/bench/net/bench_net"
# The web build in headless Chromium (scripts/web.sh builds it; BENCH_SKIP_WEB=1 leaves it out).
if [ "${BENCH_SKIP_WEB:-0}" != 1 ]; then
  bash scripts/web.sh >&2
  figure web python3 bench/web/web_bench.py
fi

echo "== summary (one line per figure; also in $RESULTS)" >&2
grep '^{' "$RESULTS"
