#!/usr/bin/env bash
# Installs every Debian package that building, running and testing qkFont needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-tidy
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl1.2-compat-dev libsdl2-dev libx11-dev
  libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth xdg-utils shared-mime-info desktop-file-utils xdotool x11-utils python3
  openbox wmctrl
  libsdl-ttf2.0-dev libsdl2-ttf-dev
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64
  lintian libxml2-utils dpkg-dev fakeroot file
  strace
  console-setup-linux bdf2psf gcc-avr avr-libc binutils-avr
  xfonts-base pcf2bdf
)

run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  run_as_root apt-get update
  run_as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi
