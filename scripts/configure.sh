#!/usr/bin/env bash
# Configures a build folder: scripts/configure.sh FOLDER [cmake options...]
# Ninja when it is there (it keeps both cores busy through the whole build);
# a folder configured earlier with another generator keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
gen=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  gen=(-G Ninja)
fi
cmake -S . -B "$dir" "${gen[@]}" "$@" >/dev/null
