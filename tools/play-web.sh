#!/usr/bin/env bash
# Installs what is missing, builds the browser version and serves it on this machine:
# open the address it prints in a browser. An argument sets the port (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh web
cmake --preset web >/dev/null
cmake --build --preset web
exec node web/serve.mjs build/web "${1:-8080}"
