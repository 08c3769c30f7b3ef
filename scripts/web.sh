#!/usr/bin/env bash
# Builds the game for browsers and for Node with Emscripten:
#   build-web/site/   the installable web app (index.html, fightgame.js/.wasm/.data, manifest, icons,
#                     service worker); serve the folder over HTTP(S), see README.md
#   build-web/node/   fightgame.js: the same program with the desktop's command line, run by Node
# Debian's SDL2, SDL2_image, SDL2_mixer, tinyxml2 and zlib are fetched as source packages (through an apt
# configuration of our own, the system's sources stay untouched) and built once into a cache outside the
# source tree (~/.cache/fightgame/web-libs-KEY, as ccache keeps its own), which later runs and fresh clones
# reuse; KEY sums up Emscripten's version, the versions of those Debian packages and the recipe below, so
# a new version of any builds them again. The assets come from the desktop build's asset tool (build/).
# Environment: WEB_BUILD_DIR (build-web), WEB_LIBS_DIR (the libraries' folder, instead of the cache),
# FIGHTGAME_CACHE_DIR (the cache, default ${XDG_CACHE_HOME:-~/.cache}/fightgame), JOBS (nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=${WEB_BUILD_DIR:-$ROOT/build-web}
JOBS=${JOBS:-$(nproc)}
DESKTOP=${BUILD_DIR:-build}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

log() { echo "web: $*" >&2; }

# --- packages (apt-get only) --------------------------------------------------------------------------
bash scripts/setup.sh
WEB_PACKAGES=(emscripten nodejs dpkg-dev xz-utils bzip2 gzip chromium chromium-driver python3)
missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten runs its tools with the system's node; one installed from elsewhere does not look
# in Debian's module folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- libraries: Debian's sources, built once ----------------------------------------------------------
if [ -n "${WEB_LIBS_DIR:-}" ]; then
  LIBS=$WEB_LIBS_DIR
else
  key=$({
    emcc --version | head -1
    dpkg-query -W -f='${source:Package} ${source:Version}\n' libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev \
      libtinyxml2-dev zlib1g-dev
    sed -n '/^# --- libraries/,/^# --- the programs/p' "$ROOT/scripts/web.sh"
  } | sha256sum | cut -c1-16)
  LIBS=${FIGHTGAME_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/fightgame}/web-libs-$key
fi
mkdir -p "$LIBS"
LIBS=$(cd "$LIBS" && pwd)
# One build at a time per folder: a second run (another clone on the same machine) waits, then reuses it.
exec 9>"$LIBS.lock"
flock 9
PREFIX=$LIBS/prefix
LIB_STAMP=$PREFIX/.built-v1
if [ ! -f "$LIB_STAMP" ]; then
  APT=$LIBS/apt
  SRC=$LIBS/src
  rm -rf "$SRC" "$PREFIX"
  mkdir -p "$APT/lists/partial" "$APT/sources.list.d" "$APT/archives/partial" "$SRC"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$APT/sources.list"
  APT_OPTS=(-o "Dir::Etc::sourcelist=$APT/sources.list" -o "Dir::Etc::sourceparts=$APT/sources.list.d"
    -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache::archives=$APT/archives" -o "APT::Sandbox::User=root")
  log "fetching the library sources"
  apt-get "${APT_OPTS[@]}" update -qq
  (cd "$SRC" && apt-get "${APT_OPTS[@]}" source -qq --download-only libsdl2 libsdl2-image libsdl2-mixer tinyxml2 zlib)
  for dsc in "$SRC"/*.dsc; do
    (cd "$SRC" && dpkg-source -x --skip-debianization "$dsc" >/dev/null)
  done
  srcdir() { find "$SRC" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
  # Every library static, for the wasm32 target, installed into one prefix.
  lib() {
    local name=$1 dir
    dir=$(srcdir "$name")
    shift
    log "building $name ($(basename "$dir"))"
    emcmake cmake -S "$dir" -B "$LIBS/obj/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
      -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DCMAKE_C_FLAGS="-ffp-contract=off" \
      -DCMAKE_CXX_FLAGS="-ffp-contract=off" "$@" >"$LIBS/$name.log" 2>&1 ||
      { tail -30 "$LIBS/$name.log"; exit 1; }
    cmake --build "$LIBS/obj/$name" -j "$JOBS" >>"$LIBS/$name.log" 2>&1 || { tail -30 "$LIBS/$name.log"; exit 1; }
    cmake --install "$LIBS/obj/$name" >>"$LIBS/$name.log" 2>&1 || { tail -30 "$LIBS/$name.log"; exit 1; }
  }
  # zlib's own CMake list always adds a shared library with Windows resources that Debian's source leaves
  # out; its few files compile directly.
  zdir=$(srcdir zlib)
  log "building zlib ($(basename "$zdir"))"
  mkdir -p "$LIBS/obj/zlib" "$PREFIX/lib" "$PREFIX/include"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
    uncompr zutil; do
    emcc -O2 -ffp-contract=off -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zdir/$c.c" -o "$LIBS/obj/zlib/$c.o"
  done
  emar rcs "$PREFIX/lib/libz.a" "$LIBS/obj/zlib"/*.o
  cp "$zdir/zlib.h" "$zdir/zconf.h" "$PREFIX/include/"
  lib tinyxml2 -Dtinyxml2_BUILD_TESTING=OFF
  lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  lib libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
  lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
  rm -rf "$LIBS/obj"
  touch "$LIB_STAMP"
fi
exec 9>&-
log "libraries ready in $PREFIX"

# --- the programs -------------------------------------------------------------------------------------
log "generating the assets (desktop build: $DESKTOP)"
# An existing build (the tests' own, maybe a sanitized one) is used as it is configured.
if [ ! -f "$DESKTOP/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$DESKTOP" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
fi
cmake --build "$DESKTOP" -j "$JOBS" --target assets
RESOURCES=$(cd "$DESKTOP/Resources" && pwd)
log "building the game with em++"
mkdir -p "$OUT/cmake"
# The Node program's default resource folder is the one of its build tree, as on the desktop.
ln -sfn "$RESOURCES" "$OUT/cmake/Resources"
emcmake cmake -S "$ROOT" -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEB_LIBS_PREFIX="$PREFIX" \
  -DFIGHTGAME_BUILD_TOOLS=OFF -DFIGHTGAME_BUILD_TESTS=OFF -DFIGHTGAME_BUILD_BENCHMARKS=OFF \
  -DCMAKE_UNITY_BUILD="${FIGHTGAME_UNITY:-OFF}" -DWEB_OUTPUT_DIR="$OUT" -DWEB_RESOURCES_DIR="$RESOURCES" >"$OUT/configure.log" 2>&1 || { tail -30 "$OUT/configure.log"; exit 1; }
cmake --build "$OUT/cmake" -j "$JOBS"

# --- the site -------------------------------------------------------------------------------------------
SITE=$OUT/site
log "assembling $SITE"
rm -rf "$SITE.new"
mkdir -p "$SITE.new"
# The code compresses to a third; the assets are packed already (LZ4, and JPEG, PNG and MP3 inside).
gzip -9 -n -c "$OUT/page/fightgame.js" >"$SITE.new/fightgame.js.gz"
gzip -9 -n -c "$OUT/page/fightgame.wasm" >"$SITE.new/fightgame.wasm.gz"
cp "$OUT/page/fightgame.data" "$SITE.new/"
cp web/shell/index.html web/shell/boot.js web/shell/manifest.webmanifest "$SITE.new/"
cp "$RESOURCES/Web/"*.png "$SITE.new/"
# The service worker caches every other file of the site, under a version made of their contents.
python3 - "$SITE.new" web/shell/sw.js <<'PY'
import hashlib, json, os, sys
site, template = sys.argv[1], sys.argv[2]
files = sorted(f for f in os.listdir(site) if f != "sw.js")
digest = hashlib.sha256()
for name in files:
    with open(os.path.join(site, name), "rb") as f:
        digest.update(name.encode() + b"\0" + f.read())
entries = ["./"] + files
with open(template) as f:
    text = f.read().replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(entries))
with open(os.path.join(site, "sw.js"), "w") as f:
    f.write(text)
PY
rm -rf "$SITE"
mv "$SITE.new" "$SITE"
log "site: $(du -sb "$SITE" | cut -f1) bytes in $(ls "$SITE" | wc -l) files"
