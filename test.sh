#!/usr/bin/env bash
# Builds Velmorantis, checks that includes run one way through the layers,
# runs every test under a virtual display, checks that every header compiles
# on its own, then builds the model tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer and runs them
# (VM_SKIP_HEADER_CHECK=1 and VM_SKIP_SANITIZE=1 skip those two).
set -euo pipefail
cd "$(dirname "$0")"

# Installs only what is missing; a no-op on a ready machine.
./scripts/install-deps.sh

JOBS=${JOBS:-$(nproc)}
./scripts/configure.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export VELMORANTIS_HOME="$home/home"
export VELMORANTIS_DATA="$home/data"
mkdir -p "$VELMORANTIS_HOME" "$VELMORANTIS_DATA"
export SDL_AUDIODRIVER=dummy
# Drawn text is compared with stored pictures: only the fonts that
# install-deps.sh brings are seen, whatever else the machine has.
export FONTCONFIG_FILE="$PWD/tests/fonts.conf"
export NO_AT_BRIDGE=1
export GTK_A11Y=none

# An include that runs upward fails the run; the tests still run.
echo "== includes run one way through the layers (check-layers)"
layers_rc=0
./scripts/check-layers.sh || layers_rc=1

set +e
(cd build && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$JOBS" "$@")
rc=$?
set -e
if [ $layers_rc -ne 0 ]; then rc=1; fi

# Each header is parsed on its own; VM_SKIP_HEADER_CHECK=1 skips it.
if [ "${VM_SKIP_HEADER_CHECK:-0}" != 1 ]; then
  echo "== every header on its own (build-headers)"
  if ! JOBS="$JOBS" ./scripts/check-headers.sh; then
    rc=1
  fi
fi

if [ "${VM_SKIP_SANITIZE:-0}" = 1 ]; then
  exit $rc
fi

echo "== model tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)"
./scripts/configure.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVM_SANITIZE=ON
cmake --build build-asan -j "$JOBS"
export ASAN_OPTIONS=detect_leaks=1
# Instrumented frames are several times larger; the deep-nesting tests that
# fit the normal stack need more room here.
ulimit -s 262144 2>/dev/null || ulimit -s unlimited 2>/dev/null || true
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
set +e
(cd build-asan && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$JOBS" "$@")
asan_rc=$?
if [ $rc -eq 0 ]; then rc=$asan_rc; fi
exit $rc
