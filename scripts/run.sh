#!/usr/bin/env bash
# Builds Daubster and starts it in a window. Arguments go to the program (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target daubster
exec build/daubster "$@"
