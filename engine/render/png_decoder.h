// PNG decoding without a graphics device.
//
// Textures are decoded here rather than by the device so that decoding can run
// off the main thread (nothing here touches shared state) and can stop early:
// a sprite sheet whose frames fill only its top part is decoded only down to
// its last used row, and the columns right of its last used one are dropped.
#pragma once

#include "core/graphics_device.h"

#include <atomic>
#include <string>
#include <string_view>

namespace wisp {

/// Whether `bytes` start with the PNG signature.
bool isPng(std::string_view bytes);

/// Decodes a PNG to straight-alpha RGBA, keeping at most `maxWidth` x `maxHeight` pixels from the
/// top left (0 keeps the whole width or height). False, and `error` set, when the data is not a
/// PNG this decoder reads or is damaged; `out` is then left empty. `fullWidth` and `fullHeight`
/// (when given) get the file's own size. Safe on any thread. When `stop` (if given) becomes true
/// the decoding gives up between rows, as a failure.
bool decodePng(std::string_view bytes, Image& out, std::string* error, int maxWidth = 0, int maxHeight = 0,
               int* fullWidth = nullptr, int* fullHeight = nullptr, const std::atomic<bool>* stop = nullptr);

}  // namespace wisp
