#!/usr/bin/env bash
# Builds the game with several compilers and settings, plays the same headless demo with each and checks that
# every build prints the same summary line (its hash word included) and writes the same trace, byte for byte.
#
#   bash scripts/compare-builds.sh            # gcc -O0, gcc -O3 -march=native, clang -O2
#   bash scripts/compare-builds.sh --arm64    # the same, then an arm64 build run under qemu-user
#   bash scripts/compare-builds.sh --build-only  # only builds the three (CI builds them ahead, see test.sh)
#
# The resource folder comes from the main build (BUILD_DIR, default build/, built first if missing); each
# comparison build makes only the game program in build-compare/<name>/. The arm64 build uses Debian's cross
# compiler and a folder of arm64 packages unpacked from the Debian archive with a private apt state, so the
# machine's own package setup is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=${BUILD_DIR:-build}
OUT=${COMPARE_DIR:-build-compare}
FRAMES=${COMPARE_FRAMES:-30000}
CLOCKS=${COMPARE_CLOCKS:-"1767225600 1800000000"}
JOBS=${JOBS:-$(nproc)}
ARM64=0
BUILD_ONLY=0
for arg in "$@"; do
  case $arg in
    --arm64) ARM64=1 ;;
    --build-only) BUILD_ONLY=1 ;;
    *) echo "usage: $0 [--arm64] [--build-only]" >&2; exit 2 ;;
  esac
done

if [ ! -d "$BUILD_DIR/Resources" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
  cmake --build "$BUILD_DIR" -j "$JOBS" --target assets
fi
RESOURCES=$ROOT/$BUILD_DIR/Resources
mkdir -p "$OUT"

GAME_ONLY=(-DFIGHTGAME_BUILD_TOOLS=OFF -DFIGHTGAME_BUILD_TESTS=OFF -DFIGHTGAME_BUILD_BENCHMARKS=OFF)

# build NAME CC CXX FLAGS [cmake arguments...]
build() {
  local name=$1 cc=$2 cxx=$3 flags=$4
  shift 4
  echo "== building $name ($cxx $flags)"
  CC=$cc CXX=$cxx cmake -S . -B "$OUT/$name" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "${GAME_ONLY[@]}" \
    -DCMAKE_UNITY_BUILD="${FIGHTGAME_UNITY:-OFF}" ${FIGHTGAME_WERROR:+-DFIGHTGAME_WERROR=$FIGHTGAME_WERROR} "$@" >/dev/null
  cmake --build "$OUT/$name" -j "$JOBS" --target fightgame >/dev/null
  game_assets "$name"
}

# A game-only build has no asset tool: its build tree's resource folder (the program's default, as in any
# build) is the generated one, so the program also runs without --assets.
game_assets() {
  rm -rf "$OUT/$1/Resources"
  ln -s "$RESOURCES" "$OUT/$1/Resources"
}

# play NAME [runner prefix...]: one demo per clock value, summary and trace kept in build-compare/NAME.*
play() {
  local name=$1
  shift
  local exe=$OUT/$name/game/app/fightgame
  : >"$OUT/$name.summary"
  for clock in $CLOCKS; do
    local data
    data=$(mktemp -d)
    "$@" "$exe" --headless --demo --frames "$FRAMES" --clock "$clock" --data "$data" --assets "$RESOURCES" \
      --trace "$OUT/$name.$clock.jsonl" 2>/dev/null | grep '^demo:' >>"$OUT/$name.summary"
    rm -rf "$data"
  done
}

# The arm64 packages the game links (their dependencies come along).
ARM64_PACKAGES="libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libtinyxml2-dev zlib1g-dev nlohmann-json3-dev libenet-dev"

arm64_sysroot() {
  local dir=$ROOT/$OUT/arm64-sysroot
  # Unpacked once per package list.
  [ "$(cat "$dir/.done" 2>/dev/null)" = "$ARM64_PACKAGES" ] && return 0
  echo "== unpacking arm64 libraries into $dir"
  rm -rf "$dir" && mkdir -p "$dir/apt/state/lists/partial" "$dir/apt/cache/archives/partial"
  touch "$dir/apt/state/status"
  local apt=(-o "Dir::State=$dir/apt/state" -o "Dir::State::status=$dir/apt/state/status"
    -o "Dir::Cache=$dir/apt/cache" -o APT::Architecture=arm64 -o "APT::Architectures::=arm64"
    -o Debug::NoLocking=1)
  apt-get "${apt[@]}" update -qq
  # shellcheck disable=SC2086
  apt-get "${apt[@]}" install --download-only -y -qq --no-install-recommends $ARM64_PACKAGES >/dev/null
  for deb in "$dir"/apt/cache/archives/*.deb; do dpkg -x "$deb" "$dir/root"; done
  # The cross compiler brings its own C library and kernel headers; the unpacked copies go, so that no
  # library's include folder can put them before the compiler's.
  for deb in "$dir"/apt/cache/archives/{libc6-dev,linux-libc-dev,libcrypt-dev}_*.deb; do
    [ -f "$deb" ] || continue
    dpkg -c "$deb" | awk '{print $6}' | grep '^\./usr/include/.*[^/]$' | while read -r f; do
      rm -f "$dir/root/${f#./}"
    done
  done
  # Absolute links inside the packages point into the unpacked folder instead of the machine's own files.
  find "$dir/root" -type l -lname '/*' | while read -r link; do
    ln -sfn "$dir/root$(readlink "$link")" "$link"
  done
  echo "$ARM64_PACKAGES" >"$dir/.done"
}

# FIGHTGAME_UNITY=ON (CI) compiles the other builds a batch of files at a time; this one always goes file by
# file, so that every source of the engine and the game is still seen to compile on its own (a batch hides
# a missing #include).
FIGHTGAME_UNITY=OFF build gcc-O0 gcc g++ "-O0"
# GCC 12 at -O3 reports false -Warray-bounds / -Wrestrict warnings from inlined libstdc++ code, so this one
# build never treats warnings as errors (the gcc -O0 and clang builds do when FIGHTGAME_WERROR=ON).
FIGHTGAME_WERROR= build gcc-O3-native gcc g++ "-O3 -march=native"
build clang-O2 clang clang++ "-O2"
[ $BUILD_ONLY = 0 ] || exit 0
# The demos are single-threaded: the three builds play side by side.
play gcc-O0 &
play gcc-O3-native &
play clang-O2 &
wait
NAMES=(gcc-O0 gcc-O3-native clang-O2)

if [ $ARM64 = 1 ]; then
  if ! command -v aarch64-linux-gnu-g++ >/dev/null || ! command -v qemu-aarch64 >/dev/null; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
      g++-aarch64-linux-gnu qemu-user
  fi
  arm64_sysroot
  sysroot=$ROOT/$OUT/arm64-sysroot/root
  jdk=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
  echo "== building arm64 (aarch64-linux-gnu-g++ -O2)"
  FIGHTGAME_ARM64_SYSROOT=$sysroot cmake -S . -B "$OUT/arm64" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_TOOLCHAIN_FILE=$ROOT/cmake/aarch64-linux-gnu.cmake -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2 \
    "${GAME_ONLY[@]}" -DJAVA_INCLUDE_PATH="$jdk/include" -DJAVA_INCLUDE_PATH2="$jdk/include/linux" \
    -DJAVA_AWT_INCLUDE_PATH="$jdk/include" -DJAVA_AWT_LIBRARY="$jdk/lib/libjawt.so" \
    -DJAVA_JVM_LIBRARY="$jdk/lib/server/libjvm.so" >/dev/null
  cmake --build "$OUT/arm64" -j "$JOBS" --target fightgame >/dev/null
  game_assets arm64
  libs=$sysroot/usr/lib/aarch64-linux-gnu:$sysroot/lib/aarch64-linux-gnu:$sysroot/usr/lib/aarch64-linux-gnu/pulseaudio
  play arm64 env QEMU_LD_PREFIX=/usr/aarch64-linux-gnu LD_LIBRARY_PATH="$libs" SDL_AUDIODRIVER=dummy \
    SDL_VIDEODRIVER=dummy qemu-aarch64
  NAMES+=(arm64)
fi

status=0
reference=${NAMES[0]}
for name in "${NAMES[@]}"; do
  echo "-- $name:"
  sed 's/^/   /' "$OUT/$name.summary"
  if [ "$(wc -l <"$OUT/$name.summary")" -ne "$(echo $CLOCKS | wc -w)" ]; then
    echo "   no summary line from every demo" >&2
    status=1
  fi
  cmp -s "$OUT/$name.summary" "$OUT/$reference.summary" || { echo "   summary differs from $reference" >&2; status=1; }
  for clock in $CLOCKS; do
    if ! cmp -s "$OUT/$name.$clock.jsonl" "$OUT/$reference.$clock.jsonl"; then
      echo "   trace of clock $clock differs from $reference: $(cmp "$OUT/$name.$clock.jsonl" \
        "$OUT/$reference.$clock.jsonl" 2>&1 | head -1)" >&2
      status=1
    fi
  done
done
[ $status = 0 ] && echo "every build played the same demos"
exit $status
