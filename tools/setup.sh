#!/usr/bin/env bash
# Installs the Debian packages the build, the game and its tests need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libpng-dev libvorbis-dev libfreetype-dev libspdlog-dev
  fonts-dejavu-core libgtest-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 libegl1
  xvfb xdotool imagemagick x11-utils
  # The fuzz targets: clang with its libFuzzer and sanitizer runtimes (only recommended by
  # clang, so named here).
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
  else
    sudo_cmd=(sudo)
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
