#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for a while, all in parallel.
#
#   bash scripts/fuzz.sh                    # every target for 60 s (CI)
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh   # longer runs, e.g. 10 minutes each
#   bash scripts/fuzz.sh layout tilemap     # only some targets
#
# Targets: layout skeleton tilemap settings script controls replay packet.
# Seeds come from the generated resource folder and the test fixtures (fuzz/make_corpus.py); inputs that
# reach new code are kept in build-fuzz/corpus-work/<target>/ and reused by the next local run.
# A finding is written to build-fuzz/findings/<target>/ and fails the script; turn it into a regression
# fixture in fuzz/regressions/<target>/ once the reader is fixed (replayed by every build's tests).
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
RESOURCES=${FUZZ_RESOURCES:-${BUILD_DIR:-build}/Resources}

if [ ! -f "$RESOURCES/.assetgen-stamp" ]; then
  # The seeds need the generated assets: build them with the normal build.
  cmake -S . -B "${BUILD_DIR:-build}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "${BUILD_DIR:-build}" --target assets
  RESOURCES=${BUILD_DIR:-build}/Resources
fi

CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFIGHTGAME_FUZZ=ON -DCMAKE_UNITY_BUILD="${FIGHTGAME_UNITY:-OFF}" >/dev/null
cmake --build "$FUZZ_DIR" --target fuzzers -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$FUZZ_DIR"/fuzz/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi

python3 fuzz/make_corpus.py "$RESOURCES" "$FUZZ_DIR/corpus" >/dev/null
mkdir -p "$FUZZ_DIR/logs"
pids=()
for t in "${targets[@]}"; do
  exe="$FUZZ_DIR/fuzz/fuzz_$t"
  [ -x "$exe" ] || { echo "fuzz.sh: no target '$t'" >&2; exit 2; }
  mkdir -p "$FUZZ_DIR/corpus-work/$t" "$FUZZ_DIR/findings/$t" "$FUZZ_DIR/corpus/$t"
  # The first folder receives new inputs; the seed folder is only read.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$exe" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$FUZZ_DIR/findings/$t/" "$FUZZ_DIR/corpus-work/$t" "$FUZZ_DIR/corpus/$t" \
    >"$FUZZ_DIR/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FINDING; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$FUZZ_DIR/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$FUZZ_DIR/logs/$t.log" | tail -1 | grep -o '[0-9]*' || echo "?")
  printf 'fuzz %-9s %-7s %12s executions in %s s, coverage %s edges\n' "$t" "$status" "$runs" "$FUZZ_SECONDS" "$cov"
  if [ "$status" != ok ]; then
    grep -E 'ERROR|SUMMARY|Test unit written' "$FUZZ_DIR/logs/$t.log" | head -5 >&2 || true
  fi
done
exit $failed
