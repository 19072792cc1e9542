#!/usr/bin/env bash
# Installs what is missing, builds the game and opens it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The save-format peer test needs Mono, which playing does not.
cmake --preset release -DMS_PEER_TEST=OFF >/dev/null
cmake --build --preset release --target munch-squad
exec ./build/release/munch-squad "$@"
