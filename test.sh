#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh          the default (optimised) build
#   ./test.sh asan     the address + undefined-behaviour sanitizer build
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}
bash scripts/install-deps.sh
extra=()
[ "${CI:-}" = "true" ] && extra+=(-DWOBBET_WERROR=ON)
cmake --preset "$preset" "${extra[@]}" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
