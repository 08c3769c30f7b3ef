#!/usr/bin/env bash
# Soak: the demo plays fight after fight headless for about eight hours of game time. The peak memory of the
# process (VmHWM), sampled as each fight comes up, may grow while heroes fight for the first time (each
# hero's skeleton and pictures are loaded once and kept); from the first fight after the last new hero to the
# last fight it must grow by less than 1 MB. SOAK_VERBOSE=1 lists every fight.
#
#   bash scripts/soak.sh                       # 1,700,000 frames (about 8 hours of game time)
#   SOAK_FRAMES=200000 bash scripts/soak.sh    # a shorter run
#
# The trace is read through a pipe (only screen events are kept), and the process's memory is sampled
# from /proc each time a fight comes up.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
FRAMES=${SOAK_FRAMES:-1700000}
if [ ! -x "$BUILD_DIR/game/app/fightgame" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" --target fightgame assets
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/trace"
"$BUILD_DIR/game/app/fightgame" --demo --headless --frames "$FRAMES" --data "$work/data" \
  --trace "$work/trace" >"$work/out.txt" 2>&1 &
pid=$!
status=0
python3 - "$pid" "$work/trace" <<'PY' || status=$?
import json, os, sys, time
pid, fifo = sys.argv[1], sys.argv[2]

def peak_kb():
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return None

# Each fight: (frame it came up, peak memory then, heroes seen in any fight before it).
fights, heroes, last_frame, start = [], set(), 0, time.time()
end_peak, lines = None, 0
with open(fifo) as trace:
    for line in trace:
        lines += 1
        if lines % 2000 == 0:  # also between fights, so a fight that never ends is measured too
            end_peak = peak_kb() or end_peak
        if '"state"' in line:
            event = json.loads(line)
            heroes.add((event.get("who"), event.get("id")))
            continue
        if '"screen"' not in line:
            continue
        event = json.loads(line)
        last_frame = event.get("frame", last_frame)
        if event.get("name") == "FightScene":
            peak = peak_kb()
            if peak is not None:
                fights.append((event["frame"], peak, len(heroes)))
if os.environ.get("SOAK_VERBOSE"):
    for f in fights:
        print("fight at frame %d: peak %d kB, heroes and sides seen before %d" % f)
if len(fights) < 2:
    print(f"soak: only {len(fights)} fights seen; nothing to compare")
    sys.exit(1)
# Every hero's skeleton and pictures are loaded once, when it first fights on a side, and kept: memory may
# grow until no new hero-and-side comes up (the player picks among the unlocked heroes only). The baseline
# is the first fight after the last new one.
final = fights[-1][2]
warm = next((f for f in fights if f[2] == final), None)
if warm is fights[-1]:
    warm = None
first, last = fights[0], fights[-1]
print(f"soak: {len(fights)} fights up to frame {last_frame} ({time.time() - start:.0f} s); peak memory at the "
      f"first fight {first[1]} kB, at the last (frame {last[0]}) {last[1]} kB")
if warm is None:
    print("soak: new heroes kept coming up to the last fight; run longer")
    sys.exit(1)
growth = max(last[1], end_peak or 0) - warm[1]
print(f"soak: peak memory near the end of the run {end_peak} kB")
print(f"soak: once every hero had fought (fight at frame {warm[0]}, {final} heroes and sides) {warm[1]} kB; "
      f"growth to the last fight and the end of the run "
      f"{growth} kB (limit 1024)")
sys.exit(0 if growth < 1024 else 1)
PY
code=0
wait "$pid" || code=$?
tail -3 "$work/out.txt"
[ "$code" -eq 0 ] || { echo "soak: fightgame exited with $code"; exit 1; }
exit $status
