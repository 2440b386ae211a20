#!/usr/bin/env bash
# Builds the fuzz targets of the file readers in build-fuzz/ and runs each for
# the given number of seconds (default 60), starting from the test fixtures.
#
# Needs clang with libFuzzer (clang and libclang-rt-14-dev, which
# scripts/install-deps.sh installs).
# New inputs are kept in build-fuzz/corpus/<target>/, and an input that makes
# a target fail is saved in build-fuzz/crashes/ and named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
JOBS=${JOBS:-$(nproc)}
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh needs clang: run scripts/install-deps.sh" >&2
  exit 2
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVM_FUZZ=ON -DVM_BUILD_TESTS=OFF -DVM_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$JOBS" --target FuzzXmlTree FuzzLayoutReader FuzzLayoutHeader FuzzSceneryReader FuzzAnyRailImport FuzzScript FuzzCarCollection

fixtures=tests/fixtures
declare -A seeds=(
  [FuzzXmlTree]="$fixtures/xml $fixtures/layouts $fixtures/scenery"
  [FuzzLayoutReader]="$fixtures/layouts"
  [FuzzLayoutHeader]="$fixtures/layouts"
  [FuzzSceneryReader]="$fixtures/scenery"
  [FuzzAnyRailImport]="$fixtures/anyrail"
  [FuzzScript]="$fixtures/scripts docs/examples"
  [FuzzCarCollection]="build-fuzz/seeds/cartypes"
)
# The shipped collections, without their pictures.
mkdir -p build-fuzz/seeds/cartypes
cp data/Cartypes/*/*.xml build-fuzz/seeds/cartypes/

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build-fuzz/crashes
failed=()
for t in FuzzXmlTree FuzzLayoutReader FuzzLayoutHeader FuzzSceneryReader FuzzAnyRailImport FuzzScript FuzzCarCollection; do
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus"
  echo "== $t for ${seconds}s"
  # shellcheck disable=SC2086 # the seed folders are a word list
  if ! build-fuzz/fuzz/$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build-fuzz/crashes/$t-" -print_final_stats=1 \
      "$corpus" ${seeds[$t]} 2>&1 | tail -n 60; then
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]} (inputs in build-fuzz/crashes/)"
  exit 1
fi
echo "no failures"
