#!/usr/bin/env bash
# Builds Velmorantis and starts it on the shipped data folder.
set -euo pipefail
cd "$(dirname "$0")"

# Installs only what is missing; a no-op on a ready machine.
./scripts/install-deps.sh

./scripts/configure.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target velmorantis

sample="data/Layouts/Sample.kzm"
args=(--data "$PWD/data")
[ -f "$sample" ] && args+=("$PWD/$sample")
exec ./build/velmorantis "${args[@]}" "$@"
