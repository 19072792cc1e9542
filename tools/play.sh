#!/usr/bin/env bash
# Installs what is missing, builds the game and opens it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target munch-squad
exec ./build/release/munch-squad "$@"
