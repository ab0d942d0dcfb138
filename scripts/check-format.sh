#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the tree differs from the repository's
# .clang-format style (the fuzz corpus is data, not code). Run from anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null || { echo "check-format: $format not found (scripts/debian-packages.txt lists it)"; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' | grep -v '^fuzz/corpus/')
if ! report=$(printf '%s\0' "${files[@]}" | xargs -0 "$format" --dry-run -Werror 2>&1); then
  echo "check-format: not formatted (run clang-format -i on each):"
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u
  exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format"
