// Any bytes given to the sprite-sheet parser: a sheet or an error, never a crash.
#include "io/sprite_sheet.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)wisp::parseSpriteSheet(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
