// Any bytes given to the TMX loader: a map or an error, never a crash, hang or leak.
// The input is a map, then optionally a NUL byte and the text every external tile set
// reads, so the .tsx paths (not XML, no <tileset>, offsets, images) are fuzzed on their
// own bytes; with no NUL byte, external tile sets cannot be read.
#include "tmx/tmx_loader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string text(input.substr(0, split));
    std::optional<std::string> tileset;
    if (split != std::string_view::npos) tileset = std::string(input.substr(split + 1));
    wisp::tmx::FileReader reader = [&](const std::string&) { return tileset; };
    std::string error;
    auto map = wisp::tmx::parseTmx(text, "maps/fuzz.tmx", reader, &error);
    if (!map) return 0;
    for (const auto& layer : map->layers)
        for (size_t i = 0; i < layer.tiles.size(); ++i) (void)map->tileImage(layer.rawGid(i));
    for (const auto& group : map->objectGroups)
        for (const auto& o : group.objects) (void)group.objectValues(o.name);
    return 0;
}
