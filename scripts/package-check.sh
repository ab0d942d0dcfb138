#!/usr/bin/env bash
# The Debian package as a player gets it, from an already built tree (CI runs this right after
# ./test.sh, so nothing is compiled again): cpack makes it, lintian checks it (errors and
# warnings fail; a warning that stays is in hosts/desktop/package/lintian-overrides with its
# reason), apt-get installs it, the installed program draws the title headless from its own
# assets, its manual page renders, and removing the package leaves the player's progress alone.
#   scripts/package-check.sh [BUILD_DIR]   (default: build; run as root or with sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The checking tools: CI needs them, the build does not.
tools=(lintian appstream desktop-file-utils man-db imagemagick)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake --build "$build" >/dev/null
rm -rf "$build/deb"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/deb/wobbet_*.deb)
echo "package-check: built $deb"
lintian --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2)
echo "package-check: lintian passed"

work=$(mktemp -d)
cleanup() {
  $sudo apt-get remove -y -qq wobbet >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
# A player's progress from before the package: it must come through install, play and removal.
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME/wobbet"
printf 'MuteSound 1\n' >"$XDG_DATA_HOME/wobbet/settings.txt"
before=$(sha256sum <"$XDG_DATA_HOME/wobbet/settings.txt")

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >/dev/null
desktop-file-validate /usr/share/applications/*wobbet*.desktop
appstreamcli validate --no-net /usr/share/metainfo/*wobbet*.metainfo.xml >/dev/null
unset WOBBET_ASSETS
(cd "$work" && PATH="$PATH:/usr/games" wobbet --headless --start menu --frames 400 --screenshot out.png) >/dev/null
# The title has thousands of colours; an empty or one-colour frame has a handful.
colours=$(identify -format '%k' "$work/out.png")
if [ "$colours" -lt 200 ]; then
  echo "package-check: the installed game's title screenshot is blank ($colours colours)" >&2
  exit 1
fi
MANPAGER=cat MANWIDTH=80 man wobbet 2>"$work/man.err" | grep -q -- '--screenshot'
if [ -s "$work/man.err" ]; then
  cat "$work/man.err" >&2
  exit 1
fi
echo "package-check: installed wobbet drew the title ($colours colours); man wobbet renders"

DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq wobbet >/dev/null
if [ -e /usr/games/wobbet ] || [ -e /usr/share/games/wobbet ]; then
  echo "package-check: removing the package left its files" >&2
  exit 1
fi
if [ "$(sha256sum <"$XDG_DATA_HOME/wobbet/settings.txt")" != "$before" ]; then
  echo "package-check: the player's settings file changed" >&2
  exit 1
fi
echo "package-check: removed; the player's settings file is untouched"
