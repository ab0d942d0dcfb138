#!/usr/bin/env bash
# arm64-sysroot.sh DIR: unpacks the 64-bit ARM packages of scripts/arm64-packages.txt into
# DIR (headers, libraries, pkg-config files) for the cross build of the phone library.
# The packages are fetched with apt-get download and unpacked with dpkg-deb, never
# installed: the machine's own libraries stay as they are. Needs the arm64 architecture
# in dpkg (added here when missing, with an apt-get update). Does nothing when DIR is
# already complete for the current package list.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
list="$here/arm64-packages.txt"
stamp="$dir/.packages"
if [ -f "$stamp" ] && cmp -s "$stamp" "$list"; then exit 0; fi
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64
  $sudo apt-get update -qq
fi
mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$list")
debs="$dir/.debs"
rm -rf "$dir"
mkdir -p "$debs"
chmod 777 "$debs"  # apt fetches as its own user where it can
(cd "$debs" && apt-get download -qq "${wanted[@]/%/:arm64}")
for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$dir"; done
rm -rf "$debs"
# Links the -dev packages make with absolute targets would point into this machine's /.
find "$dir" -type l | while read -r link; do
  target=$(readlink "$link")
  case "$target" in /*) ln -sfn "$dir$target" "$link" ;; esac
done
# pkg-config insists on every Requires.private module, which only a static link would use;
# the ones not unpacked (image codecs, sound decoders...) get empty stand-ins.
pc="$dir/usr/lib/aarch64-linux-gnu/pkgconfig"
modules=$(cat "$pc"/*.pc | sed -n 's/^Requires.private://p' | tr ', ' '\n\n' | { grep -E '^[A-Za-z][A-Za-z0-9_.+-]*$' || true; } | sort -u)
for module in $modules; do
  [ -f "$pc/$module.pc" ] || [ -f "$dir/usr/share/pkgconfig/$module.pc" ] ||
    printf 'Name: %s\nDescription: not unpacked (only a static link needs it)\nVersion: 999\n' "$module" >"$pc/$module.pc"
done
cp "$list" "$stamp"
echo "arm64-sysroot: unpacked ${#wanted[@]} packages into $dir"
