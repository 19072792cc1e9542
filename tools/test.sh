#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh test
cmake --preset release -DMS_PEER_TEST=ON
cmake --build --preset release
ctest --preset release
