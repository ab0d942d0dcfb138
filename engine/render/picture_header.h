// Picture sizes read from file headers, before anything is decoded.
//
// Every decoder path asks here first: a header may state any size, and a decoder that
// believed a 100000 x 100000 header would allocate gigabytes for a file of a few bytes.
// Measuring a picture never decodes it.
#pragma once

#include <string>
#include <string_view>

namespace wisp {

/// The longest side, in pixels, of a picture the game decodes (16384^2 RGBA is 1 GiB).
inline constexpr int kMaxPictureSide = 16384;

enum class PictureHeader {
    Read,      ///< a PNG or JPEG header within kMaxPictureSide; width and height are set
    TooLarge,  ///< the header holds together but states a side over kMaxPictureSide
    Unknown,   ///< not a PNG or JPEG header, or one that does not hold together
};

/// The size a PNG's IHDR or a JPEG's start-of-frame states. `width`/`height` are set for Read
/// and TooLarge (then clamped to INT_MAX), untouched otherwise.
PictureHeader readPictureHeader(std::string_view bytes, int* width, int* height);

/// Whether `bytes` are a PNG or JPEG whose header states a size within kMaxPictureSide: then
/// `width`/`height` get it; otherwise `why` (when given) gets one line saying what is wrong.
bool pictureFits(std::string_view bytes, int* width, int* height, std::string* why);

/// A picture file's size from its header alone. False, with `error` set, for a file that cannot
/// be read, is not a PNG or JPEG, or states a side over kMaxPictureSide.
bool readPictureSize(const std::string& path, int* width, int* height, std::string* error);

}  // namespace wisp
