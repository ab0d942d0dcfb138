// Decoding of a tile layer's <data> payload: CSV, or base64 with no, zlib,
// gzip or zstd compression. Output is one 32-bit global id per cell, flip bits included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wisp::tmx {

/// Decodes base64, skipping whitespace; false on any other character or bad padding.
bool decodeBase64(std::string_view text, std::string* out);
/// Decodes `cells` ids from the payload; on failure returns false and sets `error`.
bool decodeTileData(std::string_view text, std::string_view encoding, std::string_view compression,
                    size_t cells, std::vector<uint32_t>* out, std::string* error);

}  // namespace wisp::tmx
