/*
 * Turns the text of a tile layer's payload into a vector of 32-bit ids whose length must match the
 * caller's cell count. decodeTileData chooses the path by encoding: CSV numbers are parsed
 * straight into the output, while base64 goes through decodeBase64, then at most one decompressor,
 * then an unpack of four bytes per id. Both decompressors stop soon after passing the expected
 * size, and a final exact size test rejects what is short or long. Nothing is kept between calls,
 * and after a failure the output vector may hold a partial result.
 */
#include "tmx/tile_data.h"

#include <zlib.h>
#include <zstd.h>

#include <charconv>
#include <memory>

namespace wisp::tmx {

namespace {

// Returns -1 for a character outside the alphabet, which decodeBase64 treats as failure.
// Whitespace and '=' never get here because the caller filters them first.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Compressed payloads are inflated in steps so a tiny file cannot make us allocate
// more than the layer can hold.
bool inflateZlib(const std::string& in, size_t expected, std::string* out) {
    // The zeroed struct leaves the allocator hooks null, which makes zlib use its default ones.
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;  // +32: accept zlib and gzip headers
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    char buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out->append(buffer, sizeof buffer - zs.avail_out);
        // The overshoot is at most one buffer. If the stream ended in this same pass the function
        // still returns true, and the size test in decodeTileData rejects the result.
        if (out->size() > expected) break;
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // truncated input
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

bool inflateZstd(const std::string& in, size_t expected, std::string* out) {
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> ctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!ctx) return false;
    ZSTD_inBuffer input{in.data(), in.size(), 0};
    char buffer[16384];
    for (;;) {
        ZSTD_outBuffer output{buffer, sizeof buffer, 0};
        size_t rc = ZSTD_decompressStream(ctx.get(), &output, &input);
        if (ZSTD_isError(rc)) return false;
        out->append(buffer, output.pos);
        // An oversized result fails here at once, unlike in inflateZlib.
        if (out->size() > expected) return false;
        // With all input taken and room left over, the decoder has nothing more to give;
        // rc == 0 says the last frame was complete.
        if (input.pos == input.size && output.pos < output.size) return rc == 0;
    }
}

}  // namespace

// Packs four 6-bit values into 24 bits and emits three bytes, high byte first, appending to
// whatever `out` already holds. "TWFu" gives 19, 22, 5, 46, which pack to 0x4D616E, the bytes of
// "Man".
bool decodeBase64(std::string_view text, std::string* out) {
    uint32_t bits = 0;
    int count = 0, padding = 0;
    out->reserve(out->size() + text.size() * 3 / 4);
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = base64Value(c);
        if (v < 0 || padding > 0) return false;
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            out->push_back(char(bits >> 16));
            out->push_back(char(bits >> 8));
            out->push_back(char(bits));
            bits = 0;
            count = 0;
        }
    }
    // One leftover character carries only 6 bits, too few for a byte. Padding may be left out:
    // "TQ" and "TQ==" decode alike.
    if (count == 1 || padding > 2) return false;
    // Two characters carry 12 bits, of which the low 4 are filler: "TQ" is 19 and 16, so 19 * 64 +
    // 16 = 1232, and 1232 >> 4 = 77, the letter M.
    if (count == 2) out->push_back(char(bits >> 4));
    if (count == 3) {
        out->push_back(char(bits >> 10));
        out->push_back(char(bits >> 2));
    }
    return true;
}

bool decodeTileData(std::string_view text, std::string_view encoding, std::string_view compression,
                    size_t cells, std::vector<uint32_t>* out, std::string* error) {
    out->clear();
    if (encoding == "csv") {
        if (!compression.empty()) {
            *error = "CSV layer data cannot be compressed";
            return false;
        }
        out->reserve(cells);
        size_t i = 0;
        while (i < text.size()) {
            // Commas and whitespace count alike and runs of them collapse, so "1,,2" yields two
            // ids and a trailing comma does no harm.
            if (isSpace(text[i]) || text[i] == ',') {
                ++i;
                continue;
            }
            uint32_t gid = 0;
            auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), gid);
            size_t end = size_t(ptr - text.data());
            // `ec` catches a minus sign and values above 32 bits; the second test catches a number
            // with junk behind it, such as "12x".
            if (ec != std::errc() || (end < text.size() && !isSpace(text[end]) && text[end] != ',')) {
                *error = "bad number in CSV layer data";
                return false;
            }
            if (out->size() == cells) {
                *error = "layer data has more than the " + std::to_string(cells) + " tiles the layer holds";
                return false;
            }
            out->push_back(gid);
            i = end;
        }
        if (out->size() != cells) {
            *error =
                "layer data has " + std::to_string(out->size()) + " tiles, expected " + std::to_string(cells);
            return false;
        }
        return true;
    }
    if (encoding != "base64") {
        *error = "unknown layer encoding '" + std::string(encoding) + "'";
        return false;
    }
    std::string bytes;
    if (!decodeBase64(text, &bytes)) {
        *error = "bad base64 in layer data";
        return false;
    }
    size_t expected = cells * 4;
    if (compression == "zlib" || compression == "gzip") {
        std::string raw;
        if (!inflateZlib(bytes, expected, &raw)) {
            *error = "layer data does not inflate (" + std::string(compression) + ")";
            return false;
        }
        bytes.swap(raw);
    } else if (compression == "zstd") {
        std::string raw;
        if (!inflateZstd(bytes, expected, &raw)) {
            *error = "layer data does not decompress (zstd)";
            return false;
        }
        bytes.swap(raw);
    } else if (!compression.empty()) {
        *error = "unknown layer compression '" + std::string(compression) + "'";
        return false;
    }
    if (bytes.size() != expected) {
        *error = "layer data has " + std::to_string(bytes.size() / 4) + " tiles, expected " +
                 std::to_string(cells);
        return false;
    }
    out->resize(cells);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Bytes are joined low byte first whatever the host's byte order: 05 00 00 80 becomes
    // 0x80000005, with the top bit still in place for the caller to split off.
    for (size_t c = 0; c < cells; ++c, p += 4)
        (*out)[c] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return true;
}

}  // namespace wisp::tmx
