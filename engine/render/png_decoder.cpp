/*
 * Decodes a PNG held in memory to RGBA, keeping only a top-left corner when limits are given. The
 * header is read first and fixes the output size. Interlaced files are then decoded whole and
 * cropped, while others are decoded row by row and end at the last row kept. Failures empty the
 * output image, so a partial picture is not handed back.
 */
#include "render/png_decoder.h"

#include "render/picture_header.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace wisp {

namespace {

struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// Returns false so that a caller can clear the image, set the message and leave in one statement.
bool fail(Image& out, std::string* error, const char* what, int code) {
    out = {};
    if (error) *error = std::string(what) + ": " + spng_strerror(code);
    return false;
}

}  // namespace

bool isPng(std::string_view bytes) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

bool decodePng(std::string_view bytes, Image& out, std::string* error, int maxWidth, int maxHeight,
               int* fullWidthOut, int* fullHeightOut, const std::atomic<bool>* stop) {
    out = {};
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(0));
    if (!ctx) return fail(out, error, "cannot start the PNG decoder", SPNG_EMEM);
    // A hostile header must not allocate gigabytes.
    spng_set_image_limits(ctx.get(), kMaxPictureSide, kMaxPictureSide);
    // Limits a single chunk, and the chunk data the decoder stores, to 64 MiB each. Like the side
    // limits, this must be set before the header is read.
    spng_set_chunk_limits(ctx.get(), 64u << 20, 64u << 20);
    int r = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (r == 0) r = spng_get_ihdr(ctx.get(), &ihdr);
    if (r != 0) return fail(out, error, "not a readable PNG", r);

    // The casts to int cannot overflow, because a header with a side over kMaxPictureSide has
    // already failed above.
    const int fullWidth = static_cast<int>(ihdr.width), fullHeight = static_cast<int>(ihdr.height);
    const int width = maxWidth > 0 ? std::min(maxWidth, fullWidth) : fullWidth;
    const int height = maxHeight > 0 ? std::min(maxHeight, fullHeight) : fullHeight;
    const std::size_t fullRow = static_cast<std::size_t>(fullWidth) * 4;
    // For a file 100 pixels wide cut to 30, fullRow is 400 bytes and row is 120.
    const std::size_t row = static_cast<std::size_t>(width) * 4;

    if (ihdr.interlace_method != SPNG_INTERLACE_NONE) {
        // Interlaced rows arrive in passes: decode the whole image, then keep the corner.
        std::size_t size = 0;
        // If this call fails, size stays 0 and the decode is skipped, leaving r to report the
        // error.
        r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
        std::vector<uint8_t> all(size);
        if (r == 0)
            r = spng_decode_image(ctx.get(), all.data(), all.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        if (r != 0) return fail(out, error, "damaged PNG", r);
        out.rgba.resize(row * height);
        for (int y = 0; y < height; ++y) std::memcpy(&out.rgba[row * y], &all[fullRow * y], row);
    } else {
        // Progressive mode takes no buffer and writes no pixels here; it only prepares for the row
        // calls below.
        r = spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8,
                              SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        if (r != 0) return fail(out, error, "damaged PNG", r);
        out.rgba.resize(row * height);
        // The decoder writes full rows, so a cropped width needs this scratch row. At full width
        // it stays empty and rows go straight into the image.
        std::vector<uint8_t> line(width == fullWidth ? 0 : fullRow);
        for (int y = 0; y < height; ++y) {
            if (stop && stop->load(std::memory_order_relaxed)) {
                out = {};
                if (error) *error = "decoding stopped";
                return false;
            }
            uint8_t* dest = width == fullWidth ? &out.rgba[row * y] : line.data();
            // With the height cut from 50 to 20, the loop ends at row 19, where an end-of-image
            // code would count as damage.
            r = spng_decode_row(ctx.get(), dest, fullRow);
            // The last row of the image reports the end of the image rather than success.
            if (r != 0 && !(r == SPNG_EOI && y == fullHeight - 1)) return fail(out, error, "damaged PNG", r);
            if (width != fullWidth) std::memcpy(&out.rgba[row * y], line.data(), row);
        }
    }
    out.width = width;
    out.height = height;
    // The file's own size is reported only on success; after a failure the caller's values are
    // unchanged.
    if (fullWidthOut) *fullWidthOut = fullWidth;
    if (fullHeightOut) *fullHeightOut = fullHeight;
    return true;
}

}  // namespace wisp
