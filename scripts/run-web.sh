#!/usr/bin/env bash
# Builds the web page and serves it on the loopback address (open the address it prints in a
# browser). --build-only builds it and stops; a PORT argument picks the port (default 8320).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web
# Debian's compiler finds its own script modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAUBSTER_WEB=ON \
  -DDAUBSTER_SDL=OFF -DDAUBSTER_TESTS=OFF -DDAUBSTER_BENCH=OFF -DDAUBSTER_WERROR=ON >/dev/null
cmake --build build-web -j "${JOBS:-$(nproc)}"  # JOBS=N to share the machine
if [ "${1:-}" = "--build-only" ]; then exit 0; fi
exec node host/web/serve.js build-web/page "${1:-8320}"
