#!/usr/bin/env bash
# Compiles every header of src/common and src/win/src on its own (in
# build-headers/), so that each one includes what it uses. Lists the headers
# that fail and exits non-zero when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
./scripts/configure.sh build-headers -DCMAKE_BUILD_TYPE=Debug -DVM_HEADER_CHECK=ON \
  -DVM_BUILD_TESTS=OFF -DVM_BUILD_BENCH=OFF
log=build-headers/header-check.log
keep=(-k)
[ -f build-headers/build.ninja ] && keep=(-k 0)
if cmake --build build-headers -j "$JOBS" --target header_check -- "${keep[@]}" >"$log" 2>&1; then
  echo "every header compiles on its own"
  exit 0
fi
grep -E "error:" "$log" | sort -u || true
echo "headers that fail (see $log):"
grep -E "\*\*\*|FAILED:" "$log" | grep -oE "header-check/[A-Za-z0-9_]+\.cpp\.o" | sort -u |
  sed 's|header-check/||; s|\.cpp\.o$||'
exit 1
