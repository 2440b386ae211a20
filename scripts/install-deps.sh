#!/usr/bin/env bash
# Installs the Debian packages Velmorantis needs to build, run and test.
# Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake pkg-config ccache
  libwxgtk3.2-dev libwxgtk-media3.2-dev
  libexpat1-dev libpng-dev zlib1g-dev
  libcurl4-openssl-dev
  libsdl2-mixer-dev
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  xvfb xauth
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
