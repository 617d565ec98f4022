#!/usr/bin/env bash
# Measures the web page in headless Chromium: first frame after loading, the compressed size
# of its code, and idle CPU over 10 s (see host/web/test/measure.js).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web-test
scripts/run-web.sh --build-only >/dev/null
if [ ! -d host/web/test/node_modules/playwright-core ]; then
  (cd host/web/test && npm ci --no-audit --no-fund --loglevel=error)
fi
exec node host/web/test/measure.js
