#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh test
cmake --preset release -DMS_PEER_TEST=ON
cmake --build --preset release
ctest --preset release
# The browser build, and its tests in a real Chromium (playwright-core from the lock file).
cmake --preset web
cmake --build --preset web
npm ci --prefix tests/web --no-audit --no-fund
# Two browsers at a time: a machine of two cores keeps each page near its frame rate.
node --test --test-concurrency=2 tests/web/
