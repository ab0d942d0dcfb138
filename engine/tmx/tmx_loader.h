// Reading TMX files into `TileMap` data.
//
// Layer data may be CSV, XML tiles, or base64 (plain, zlib, gzip or zstd).
// External tilesets (.tsx) and images are named relative to the file that
// names them; the loader joins those names and reads .tsx files through a
// reader, so the same code serves asset names and plain paths. A bad file
// gives one error line and no map; infinite maps are refused.
#pragma once

#include "tmx/tmx_map.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wisp::tmx {

/// Gives a file's text by the path the loader built, or nothing.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

/// Parses TMX text; `path` names the file (for relative names), `reader` loads external tilesets
/// (may be empty: external tilesets are then an error). On failure returns nothing and sets `error`.
std::optional<TileMap> parseTmx(std::string_view text, const std::string& path, const FileReader& reader,
                                std::string* error);
/// Loads a map from a filesystem path.
std::optional<TileMap> loadTmxFile(const std::string& path, std::string* error);
/// Loads a map by asset name; the error is also logged as one line.
std::optional<TileMap> loadTmxAsset(std::string_view name, std::string* error = nullptr);

}  // namespace wisp::tmx
