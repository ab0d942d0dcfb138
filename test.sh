#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh          the default (optimised) build
#   ./test.sh asan     the address + undefined-behaviour sanitizer build
#   ./test.sh tsan     the thread sanitizer build
#   ./test.sh ubsan    clang's undefined-behaviour sanitizer build (float-to-int overflow included)
# Warnings are errors when WOBBET_WERROR=ON (as .ci/run sets it) or CI=true.
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}
bash scripts/install-deps.sh
werror=${WOBBET_WERROR:-OFF}
[ "${CI:-}" = "true" ] && werror=ON
cmake --preset "$preset" -DWOBBET_WERROR="$werror" >/dev/null
# This compiler's thread sanitizer cannot map its shadow memory when the kernel randomises
# addresses over more than 28 bits (its build runs instrumented tools too): lower it where allowed.
if [ "$preset" = tsan ] && [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)" -gt 28 ]; then
  { echo 28 >/proc/sys/vm/mmap_rnd_bits; } 2>/dev/null ||
    echo "test.sh: vm.mmap_rnd_bits is over 28 and cannot be lowered here: the thread sanitizer may not start"
fi
cmake --build --preset "$preset"
ctest --preset "$preset"
