#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need
# (clang with its libFuzzer runtime for the fuzz targets; libXtst and
# ImageMagick for the game played in an X window, scripts/window-play.sh).
# Does nothing when every package is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri xvfb xauth libxtst-dev imagemagick
  libstb-dev fonts-dejavu-core fonts-noto-cjk libbullet-dev libcurl4-openssl-dev libssl-dev
  openssl python3-aiosmtpd libcpp-httplib-dev nlohmann-json3-dev
  libsqlite3-dev sqlite3 libgtest-dev libgmock-dev libbenchmark-dev libnotify-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
