#!/usr/bin/env bash
# Installs every Debian package that the build, the game, the asset tool and the tests need.
# Idempotent; uses apt-get only.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libtinyxml2-dev nlohmann-json3-dev zlib1g-dev libpng-dev
  libcairo2-dev libfontconfig-dev libjpeg-dev fonts-dejavu-core libmp3lame-dev libmpg123-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  openjdk-17-jdk-headless default-jdk-headless
  xvfb xauth sox libsox-fmt-mp3
  x11-apps
  libgl1-mesa-dri
  clang libclang-rt-14-dev clang-format
  libenet-dev vde2 iproute2
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
