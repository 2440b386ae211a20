#!/usr/bin/env bash
# Builds Velmorantis and runs every test under a virtual display.
set -euo pipefail
cd "$(dirname "$0")"

# Installs only what is missing; a no-op on a ready machine.
./scripts/install-deps.sh

JOBS=${JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export VELMORANTIS_HOME="$home/home"
export VELMORANTIS_DATA="$home/data"
mkdir -p "$VELMORANTIS_HOME" "$VELMORANTIS_DATA"
export SDL_AUDIODRIVER=dummy
export NO_AT_BRIDGE=1
export GTK_A11Y=none

cd build
set +e
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$JOBS" "$@"
rc=$?
exit $rc
