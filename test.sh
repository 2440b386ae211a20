#!/usr/bin/env bash
# Builds Velmorantis, checks that includes run one way through the layers,
# runs every test (the window tests on a pool of virtual displays), checks
# that every header compiles on its own and builds the model tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer (both beside the
# tests), then runs those (VM_SKIP_HEADER_CHECK=1 and VM_SKIP_SANITIZE=1 skip
# the two). Prints the time each stage took at the end.
set -euo pipefail
cd "$(dirname "$0")"

# Installs only what is missing; a no-op on a ready machine.
./scripts/install-deps.sh

JOBS=${JOBS:-$(nproc)}
# Window tests spend much of their time waiting for the toolkit, so more of
# them run at once than there are cores.
TEST_JOBS=${TEST_JOBS:-$((JOBS * 3))}

stages=()
stage_start=0
begin_stage() { stage_start=$(date +%s); echo "== $1"; }
end_stage() { stages+=("$(printf '%-34s %4d s' "$1" $(($(date +%s) - stage_start)))"); }
print_stages() {
  echo "== time per stage"
  local s
  for s in "${stages[@]}"; do echo "   $s"; done
}

work=$(mktemp -d)
displays=()
side_group=
cleanup() {
  local pid
  if [ -n "$side_group" ]; then kill -- "-$side_group" 2>/dev/null || true; fi
  for pid in "${displays[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

begin_stage "build (build)"
./scripts/configure.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS"
end_stage build

export VELMORANTIS_HOME="$work/home"
export VELMORANTIS_DATA="$work/data"
# Tests that plant files in the temporary folder plant them in this run's own.
export TMPDIR="$work/tmp"
mkdir -p "$VELMORANTIS_HOME" "$VELMORANTIS_DATA" "$TMPDIR"
export SDL_AUDIODRIVER=dummy
# Drawn text is compared with stored pictures: only the fonts that
# install-deps.sh brings are seen, whatever else the machine has.
export FONTCONFIG_FILE="$PWD/tests/fonts.conf"
export NO_AT_BRIDGE=1
export GTK_A11Y=none
# Tests that need no display run without one.
unset DISPLAY WAYLAND_DISPLAY

# An include that runs upward fails the run; the tests still run.
echo "== includes run one way through the layers (check-layers)"
layers_rc=0
./scripts/check-layers.sh || layers_rc=1

# One virtual display for each test that may run at once. Each server picks
# a free display number itself and writes it to its file.
start_displays() {
  local n=$1 i
  for ((i = 0; i < n; i++)); do
    # No key repeats: a test held up by a busy machine between a key's press
    # and its release must not get the key twice.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp -ardelay 60000 -arinterval 60000 \
      3>"$work/display$i" >"$work/xvfb$i.log" 2>&1 &
    displays+=($!)
  done
  local spec="" number waited
  for ((i = 0; i < n; i++)); do
    for ((waited = 0; waited < 300; waited++)); do
      number=$(head -n1 "$work/display$i" 2>/dev/null || true)
      [ -n "$number" ] && break
      if ! kill -0 "${displays[$i]}" 2>/dev/null; then break; fi
      sleep 0.1
    done
    if [ -z "$number" ]; then
      echo "a virtual display did not start:" >&2
      cat "$work/xvfb$i.log" >&2
      return 1
    fi
    spec+="${spec:+,}{\"id\":\"d$number\",\"slots\":2}"
  done
  printf '{"version":{"major":1,"minor":0},"local":[{"display":[%s]}]}\n' "$spec" \
    >"$work/displays.json"
}

# The header check and the sanitizer build need only the processor. They
# start beside the tests, which spend part of their time waiting for their
# windows, at the lowest priority so that the tests keep the processor when
# they want it; once the tests are done they go on at full priority, so that
# a busy neighbour on the machine cannot starve them. They run in a process
# group of their own, whose priority is raised as one.
side_checks() {
  local t
  if [ "${VM_SKIP_HEADER_CHECK:-0}" != 1 ]; then
    t=$(date +%s)
    JOBS="$JOBS" ./scripts/check-headers.sh >"$work/headers.out" 2>&1 || touch "$work/headers.failed"
    echo "$(($(date +%s) - t))" >"$work/headers.time"
  fi
  if [ "${VM_SKIP_SANITIZE:-0}" != 1 ]; then
    t=$(date +%s)
    if ! { ./scripts/configure.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVM_SANITIZE=ON &&
           cmake --build build-asan -j "$JOBS"; } >"$work/asan-build.out" 2>&1; then
      touch "$work/asan-build.failed"
    fi
    echo "$(($(date +%s) - t))" >"$work/asan-build.time"
  fi
}
side_pid=
if [ "${VM_SKIP_HEADER_CHECK:-0}" != 1 ] || [ "${VM_SKIP_SANITIZE:-0}" != 1 ]; then
  # Job control gives the job a process group of its own (a session of its
  # own would put it in a scheduling group of its own, as strong as the
  # tests' whatever its priority).
  set -m
  nice -n 19 bash -c "$(declare -f side_checks); work='$work' JOBS='$JOBS' side_checks" &
  side_pid=$!
  set +m
  side_group=$side_pid
fi

begin_stage "tests (build)"
start_displays "$TEST_JOBS"
# A fresh build folder learns from the listed times which tests are long, so
# that they start first (the suites take theirs when they are listed).
costs=build/Testing/Temporary/CTestCostData.txt
if [ ! -f "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  { grep -v '^#' tests/test-seconds.txt | awk '{ print $1, 1, $2 }'; echo ---; } >"$costs"
fi
set +e
(cd build && ctest --output-on-failure -j "$TEST_JOBS" --resource-spec-file "$work/displays.json" "$@")
rc=$?
set -e
end_stage tests
if [ $layers_rc -ne 0 ]; then rc=1; fi

if [ -n "$side_pid" ]; then
  # Raising a priority back needs the right to; without it they go on as
  # they are.
  if [ -n "$side_group" ]; then renice -n 0 -g "$side_group" >/dev/null 2>&1 || true; fi
  stage_start=$(date +%s)
  wait "$side_pid" || true
  waited=$(($(date +%s) - stage_start))
  side_group=
  if [ "${VM_SKIP_HEADER_CHECK:-0}" != 1 ]; then
    echo "== every header on its own (build-headers)"
    cat "$work/headers.out" 2>/dev/null || true
    if [ -f "$work/headers.failed" ] || [ ! -f "$work/headers.time" ]; then rc=1; fi
    stages+=("$(printf '%-34s %4d s' "header check (beside the tests)" "$(cat "$work/headers.time" 2>/dev/null || echo 0)")")
  fi
  if [ "${VM_SKIP_SANITIZE:-0}" != 1 ]; then
    echo "== model tests under AddressSanitizer and UndefinedBehaviorSanitizer: build (build-asan)"
    if [ -f "$work/asan-build.failed" ] || [ ! -f "$work/asan-build.time" ]; then
      cat "$work/asan-build.out" 2>/dev/null || true
      echo "the sanitizer build failed"
      touch "$work/asan-build.failed"
      rc=1
    else
      grep -E "warning|error" "$work/asan-build.out" | head -n 50 || true
    fi
    stages+=("$(printf '%-34s %4d s' "sanitizer build (beside the tests)" "$(cat "$work/asan-build.time" 2>/dev/null || echo 0)")")
  fi
  stages+=("$(printf '%-34s %4d s' "waited for them after the tests" "$waited")")
fi

if [ "${VM_SKIP_SANITIZE:-0}" = 1 ] || [ -f "$work/asan-build.failed" ]; then
  print_stages
  exit $rc
fi

begin_stage "model tests under AddressSanitizer and UndefinedBehaviorSanitizer: run (build-asan)"
export ASAN_OPTIONS=detect_leaks=1
# Instrumented frames are several times larger; the deep-nesting tests that
# fit the normal stack need more room here.
ulimit -s 262144 2>/dev/null || ulimit -s unlimited 2>/dev/null || true
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
set +e
(cd build-asan && ctest --output-on-failure -j "$JOBS" "$@")
asan_rc=$?
set -e
end_stage "sanitizer tests"
if [ $rc -eq 0 ]; then rc=$asan_rc; fi
print_stages
exit $rc
