#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzz target for SECONDS (default 30);
# fails on the first crash, hang, leak or sanitizer report.
#   scripts/fuzz.sh 30
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
targets=(fuzz_tmx fuzz_plist fuzz_settings)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}" -j 4
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/${target#fuzz_}
  work=build-fuzz/corpus/${target#fuzz_}
  mkdir -p "$work" build-fuzz/artifacts
  echo "== $target for ${seconds}s"
  # New inputs go to the scratch corpus in the build tree; the committed seeds stay as they are.
  if ! build-fuzz/fuzz/"$target" "$work" "$seeds" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -artifact_prefix=build-fuzz/artifacts/"$target"- -print_final_stats=1 \
      2>build-fuzz/"$target".log; then
    tail -n 40 build-fuzz/"$target".log
    echo "$target: FAILED (see build-fuzz/$target.log and build-fuzz/artifacts/)"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done' build-fuzz/"$target".log || true
done
echo "fuzzing passed: ${targets[*]}, ${seconds}s each"
