// Any bytes given to the TMX loader: a map or an error, never a crash, hang or leak.
// External tilesets read the same bytes, so the .tsx path is fuzzed too.
#include "tmx/tmx_loader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    wisp::tmx::FileReader reader = [&](const std::string&) { return std::optional<std::string>(text); };
    std::string error;
    auto map = wisp::tmx::parseTmx(text, "maps/fuzz.tmx", reader, &error);
    if (!map) return 0;
    for (const auto& layer : map->layers)
        for (size_t i = 0; i < layer.tiles.size(); ++i) (void)map->tileImage(layer.rawGid(i));
    for (const auto& group : map->objectGroups)
        for (const auto& o : group.objects) (void)group.objectValues(o.name);
    return 0;
}
