#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh          the default (optimised) build
#   ./test.sh asan     the address + undefined-behaviour sanitizer build
#   ./test.sh tsan     the thread sanitizer build
# Warnings are errors when WOBBET_WERROR=ON (as .ci/run sets it) or CI=true.
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}
bash scripts/install-deps.sh
werror=${WOBBET_WERROR:-OFF}
[ "${CI:-}" = "true" ] && werror=ON
cmake --preset "$preset" -DWOBBET_WERROR="$werror" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
