#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
# With no display it runs headless, saves a screenshot and says where it is.
# Extra arguments go to the game (for example: ./play.sh --level 1).
# ./play.sh --web [PORT] builds the web build and serves it on 127.0.0.1 (default port 8080).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
if [ "${1:-}" = "--web" ]; then
  prefix=$(bash scripts/web-deps.sh | tail -1)
  cmake --preset web -DWOBBET_WEB_PREFIX="$prefix" >/dev/null
  cmake --build --preset web
  exec node tests/web/serve.mjs build-web/hosts/web/site "${2:-8080}"
fi
game=build/hosts/desktop/wobbet
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ "${SDL_VIDEODRIVER:-}" = "dummy" ]; then
  exec "$game" --headless --screenshot build/screenshot.png "$@"
fi
exec "$game" "$@"
