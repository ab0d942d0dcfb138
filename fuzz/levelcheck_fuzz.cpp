// Any bytes given to the level checker, as a map: findings or a load error, never a crash.
// Input as for the map loader: the map, then optionally a NUL byte and the tile set.
#include "level_check.h"

#include "tmx/tmx_loader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::optional<std::string> tileset;
    if (split != std::string_view::npos) tileset = std::string(input.substr(split + 1));
    wisp::tmx::FileReader reader = [&](const std::string&) { return tileset; };
    std::string error;
    auto map = wisp::tmx::parseTmx(input.substr(0, split), "Tilemaps/fuzz.tmx", reader, &error);
    if (!map) return 0;
    for (const auto& finding : levels::checkMap(*map))
        if (finding.text.empty()) __builtin_trap();  // every finding says something
    return 0;
}
