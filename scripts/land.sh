#!/usr/bin/env bash
# Lands the current branch on main when several people work in git worktrees of one
# repository. Phase 1 (in parallel with everyone): merge main in, check formatting,
# build, run every test. Phase 2 (one lander at a time, under a lock): merge whatever
# landed meanwhile; if that brought anything, build and test again; then move main.
# Run from your worktree with everything committed.
set -euo pipefail
[ -z "$(git status --porcelain --untracked-files=no)" ] || { echo "land: commit first"; exit 1; }
export CCACHE_BASEDIR="$(cd "$(git rev-parse --git-common-dir)/../.." && pwd)"
log=/tmp/land-$(basename "$PWD")-$$
check() {
  cmake --preset default -DWOBBET_WERROR=ON >/dev/null  # as CI builds: a warning stops the landing
  cmake --build --preset default -j 4 -- -l 24 > "$log.build" 2>&1 || { tail -40 "$log.build"; echo "land: build failed"; return 1; }
  ctest --preset default -j 6 --test-load 24 --output-on-failure > "$log.test" 2>&1 || { grep -E "Failed|FAILED|Failure" "$log.test" | head -40; echo "land: tests failed (full log $log.test)"; return 1; }
}
base=$(git rev-parse main)
git merge --no-edit main >/dev/null || { echo "land: merge conflict - resolve, commit, run land.sh again"; exit 1; }
changed=$(git diff --name-only --diff-filter=AM "$base" HEAD -- '*.cpp' '*.h' '*.hpp' '*.cc' | grep -v '^fuzz/corpus' || true)
if [ -n "$changed" ]; then
  clang-format --dry-run -Werror $changed || { echo "land: run clang-format -i on the files above, commit, run again"; exit 1; }
fi
check || exit 1
echo "land: phase 1 passed; waiting for the landing lock"
exec 9>"$(git rev-parse --git-common-dir)/land.lock"
flock 9
before=$(git rev-parse HEAD)
base=$(git rev-parse main)
git merge --no-edit main >/dev/null || { echo "land: merge conflict - resolve, commit, run land.sh again"; exit 1; }
if [ "$(git rev-parse HEAD)" != "$before" ]; then
  echo "land: main moved; checking the merge again under the lock"
  check || exit 1
fi
git update-ref refs/heads/main "$(git rev-parse HEAD)" "$base"
echo "land: landed $(git rev-parse --short HEAD) on main"
