#!/usr/bin/env bash
# Refreshes the committed seed corpus from files the build makes: the level maps levelc
# writes, the stage tile sets and the packer sheets artgen writes, and the level sources.
# Hand-made seeds (broken files, regression inputs named regress-*) are left as they are.
#   fuzz/seed_corpus.sh [BUILD_DIR]      (default: build)
# A map seed is the map, a NUL byte, then the tile set its external tile sets read.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
assets=$build/assets
corpus=fuzz/corpus
[ -d "$assets/Tilemaps" ] || { echo "no $assets/Tilemaps: build first"; exit 1; }
mkdir -p "$corpus"/{tmx,levelcheck,levelsource,plist}

joined() {  # MAP TSX OUT
  { cat "$1"; printf '\0'; cat "$2"; } >"$3"
}
stage=1
for map in "$assets"/Tilemaps/*/*.tmx; do
  name=$(basename "$map" .tmx)
  tsx=$assets/Tilemaps/tiles/stage${stage}_tiles.tsx
  [ -f "$tsx" ] || tsx=$assets/Tilemaps/tiles/stage1_tiles.tsx
  joined "$map" "$tsx" "$corpus/tmx/built-$name.tmx"
  joined "$map" "$tsx" "$corpus/levelcheck/built-$name.tmx"
  stage=$((stage % 5 + 1))  # spread the seeds over the five stage tile sets
done
# The loader's own test maps with the tile set they name.
for map in tests/io/data/maps/level_*.tmx; do
  joined "$map" tests/io/data/maps/tilesets/decor.tsx "$corpus/tmx/$(basename "$map")"
done
cp assets-src/levels/*.level "$corpus/levelsource/"
# The smaller packer sheets (the fuzzer reads inputs up to 64 KiB).
for sheet in "$assets"/SpriteSheet/*.plist; do
  [ "$(stat -c %s "$sheet")" -le 32768 ] && cp "$sheet" "$corpus/plist/built-$(basename "$sheet")"
done
echo "seeded $(find "$corpus" -type f | wc -l) files under $corpus"
