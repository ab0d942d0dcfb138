/*
 * Finds a picture's width and height in its leading bytes and judges them against the side limit.
 * PNG sides sit at fixed offsets, while JPEG segments are walked until one describes a frame. Both
 * routes end in the same range check, whose verdict the callers turn into a bool and a one-line
 * reason.
 */
#include "render/picture_header.h"

#include "io/asset_locator.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace wisp {

namespace {

unsigned be16(const unsigned char* p) { return (unsigned(p[0]) << 8) | p[1]; }
// Bytes are widened before shifting: as a plain int, a first byte of 0x80 or more would overflow
// when moved up 24 bits.
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// A zero side leaves the outputs untouched. An oversized one still fills them, since the refusal
// message quotes the numbers.
PictureHeader sized(std::uint32_t w, std::uint32_t h, int* width, int* height) {
    if (w == 0 || h == 0) return PictureHeader::Unknown;
    *width = int(std::min<std::uint32_t>(w, INT_MAX));
    *height = int(std::min<std::uint32_t>(h, INT_MAX));
    return w > std::uint32_t(kMaxPictureSide) || h > std::uint32_t(kMaxPictureSide) ? PictureHeader::TooLarge
                                                                                    : PictureHeader::Read;
}

}  // namespace

PictureHeader readPictureHeader(std::string_view bytes, int* width, int* height) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 8 && std::equal(kPng, kPng + 8, b)) {
        // 24 bytes cover the signature (8), chunk length (4), chunk type (4) and both sides (4
        // each).
        if (n < 24 || !std::equal(b + 12, b + 16, "IHDR")) return PictureHeader::Unknown;
        return sized(be32(b + 16), be32(b + 20), width, height);
    }
    if (n < 4 || b[0] != 0xff || b[1] != 0xd8) return PictureHeader::Unknown;
    size_t i = 2;
    while (i + 4 <= n) {
        if (b[i] != 0xff) return PictureHeader::Unknown;
        unsigned marker = b[i + 1];
        if (marker == 0xff) {  // fill byte
            ++i;
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            i += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // puts the next marker at 20. Below 2 it cannot even cover itself.
        unsigned len = be16(b + i + 2);
        if (len < 2) return PictureHeader::Unknown;
        // C4, C8 and CC lie within the frame range but are not frame headers: Huffman tables, a
        // reserved code and arithmetic-coding settings.
        bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Length, precision, height and width take 7 bytes after the marker; height comes
            // before width.
            if (i + 9 > n || len < 7) return PictureHeader::Unknown;
            return sized(be16(b + i + 7), be16(b + i + 5), width, height);
        }
        if (marker == 0xda || marker == 0xd9) return PictureHeader::Unknown;  // data before any frame
        i += 2 + len;
    }
    return PictureHeader::Unknown;
}

bool pictureFits(std::string_view bytes, int* width, int* height, std::string* why) {
    // Locals keep the caller's width and height unchanged when the picture is refused.
    int w = 0, h = 0;
    switch (readPictureHeader(bytes, &w, &h)) {
        case PictureHeader::Read:
            *width = w;
            *height = h;
            return true;
        case PictureHeader::TooLarge:
            if (why)
                *why = "it states " + std::to_string(w) + " x " + std::to_string(h) +
                       " pixels, more than the " + std::to_string(kMaxPictureSide) +
                       " a side the game decodes";
            return false;
        case PictureHeader::Unknown:
            break;
    }
    if (why) *why = "not a PNG or JPEG picture whose size its header gives";
    return false;
}

bool readPictureSize(const std::string& path, int* width, int* height, std::string* error) {
    std::string readError;
    std::optional<std::string> bytes = readFile(path, &readError);
    if (!bytes) {
        if (error) *error = readError;
        return false;
    }
    return pictureFits(*bytes, width, height, error);
}

}  // namespace wisp
