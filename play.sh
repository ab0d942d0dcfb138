#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
# With no display it runs headless, saves a screenshot and says where it is.
# Extra arguments go to the game (for example: ./play.sh --level 1).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
game=build/hosts/desktop/wobbet
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ "${SDL_VIDEODRIVER:-}" = "dummy" ]; then
  exec "$game" --headless --screenshot build/screenshot.png "$@"
fi
exec "$game" "$@"
