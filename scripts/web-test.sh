#!/usr/bin/env bash
# The web build and its tests, after a native build in build/ (its assets, and its desktop
# program for the closing lines and the title frame to match):
#   1. the wasm libraries from Debian's source packages (scripts/web-deps.sh; cached),
#   2. the web preset: the page and the replay program for node,
#   3. every replay and solution under node against the native program (ctest --preset web),
#   4. the page in Debian's headless chromium driven by puppeteer-core (tests/web).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/hosts/desktop/wobbet ] || { echo "web-test: build the default preset first (./test.sh)"; exit 1; }
prefix=$(bash scripts/web-deps.sh | tail -1)
cmake --preset web -DWOBBET_WEB_PREFIX="$prefix" >/dev/null
cmake --build --preset web
ctest --preset web

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! command -v chromium >/dev/null; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends chromium
fi
# puppeteer-core drives the chromium above; it downloads no browser. No lock file: the versions are
# the ranges package.json allows.
[ -d tests/web/node_modules/puppeteer-core ] ||
  npm install --prefix tests/web --no-package-lock --no-audit --no-fund --loglevel=error
WOBBET_SITE=build-web/hosts/web/site WOBBET_NATIVE=build node --test tests/web/
