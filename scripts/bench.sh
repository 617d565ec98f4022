#!/usr/bin/env bash
# Builds a release and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh bench
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAUBSTER_TESTS=OFF -DDAUBSTER_BENCH=ON \
  >/dev/null
cmake --build build-release -j "$(nproc)" --target daubster_bench
exec build-release/daubster_bench "$@"
