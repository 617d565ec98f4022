#!/usr/bin/env bash
# Builds the web page and runs its tests in headless Chromium (part of scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web-test
scripts/run-web.sh --build-only
# The browser driver lives beside the tests, fixed by its lock file.
if [ ! -d host/web/test/node_modules/playwright-core ]; then
  (cd host/web/test && npm ci --no-audit --no-fund --loglevel=error)
fi
node --test host/web/test/*.test.js
