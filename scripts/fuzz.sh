#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzz target for SECONDS (default 150), starting
# from its committed corpus in fuzz/corpus/NAME (real maps, sheets and sources made by
# our own tools, hand-made broken files, and regress-* inputs of past findings, which
# rerun first every time). Fails on the first crash, hang, leak or sanitizer report.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 30 fuzz_tmx
# A finding is saved under build-fuzz/artifacts/; once fixed, commit it to the target's
# corpus as regress-WHAT so it is checked on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-150}
shift || true
targets=("$@")
cmake --preset fuzz >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build --preset fuzz --target "${targets[@]}"
else
  # All of them: the whole preset builds (the game and its tools instrumented as well), so a
  # library that stops building under the fuzzer's flags is seen here.
  targets=(fuzz_tmx fuzz_plist fuzz_settings fuzz_levelsource fuzz_levelcheck fuzz_records fuzz_journal
    fuzz_script fuzz_settings_store fuzz_tmx_placement)
  cmake --build --preset fuzz
fi
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/${target#fuzz_}
  work=build-fuzz/corpus/${target#fuzz_}
  mkdir -p "$work" build-fuzz/artifacts
  echo "== $target for ${seconds}s from $(find "$seeds" -type f | wc -l) seeds"
  # New inputs go to the scratch corpus in the build tree; the committed seeds stay as they are.
  if ! build-fuzz/fuzz/"$target" "$work" "$seeds" -max_total_time="$seconds" -timeout=25 \
      -rss_limit_mb=2048 -max_len=65536 -artifact_prefix=build-fuzz/artifacts/"$target"- -print_final_stats=1 \
      2>build-fuzz/"$target".log; then
    tail -n 40 build-fuzz/"$target".log
    echo "$target: FAILED (see build-fuzz/$target.log and build-fuzz/artifacts/)"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' build-fuzz/"$target".log || true
done
echo "fuzzing passed: ${targets[*]}, ${seconds}s each"
