#!/usr/bin/env bash
# Builds Daubster and starts it in a window. Arguments go to the program (see --help).
# Only the program is built, in a folder of its own (build-run), without the tests and the
# benchmarks, so only what the desktop program needs is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh desktop
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAUBSTER_TESTS=OFF \
  -DDAUBSTER_BENCH=OFF >/dev/null
cmake --build build-run -j "$(nproc)" --target daubster
exec build-run/daubster "$@"
