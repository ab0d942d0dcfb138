// Any bytes given to the level-source compiler: a map or a "file:line: reason" error, never a
// crash; and whatever it compiles, the map loader reads and the checker can check.
#include "level_check.h"
#include "level_source.h"

#include "tmx/tmx_loader.h"

#include <cstddef>
#include <cstdint>

namespace {

// Tile names as the stage tile sets carry them; ids past the first few are all "ground".
const std::map<std::string, int>& tileIds() {
    static const std::map<std::string, int> ids = [] {
        std::map<std::string, int> out;
        int id = 0;
        for (const char* base : {"ground", "path", "water", "wall"}) {
            out[base] = id++;
            for (const char* part : {"_n", "_s", "_e", "_w", "_ne", "_nw", "_se", "_sw", "_inner_ne",
                                     "_inner_nw", "_inner_se", "_inner_sw", "_alt1", "_alt2", "_alt3"})
                out[std::string(base) + part] = id++;
        }
        for (const char* d : {"flower_red", "flower_yellow", "stone", "bush", "stump"}) out[d] = id++;
        return out;
    }();
    return ids;
}

const char* kTileset = R"(<tileset name="t" tilewidth="84" tileheight="84" tilecount="80" columns="8">)"
                       R"(<image source="t.png" width="672" height="840"/></tileset>)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error, warnings;
    auto level = levels::parseLevelSource(text, "fuzz.level", &error);
    if (!level) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    std::string tmx = levels::buildTmx(*level, tileIds(), &warnings);
    wisp::tmx::FileReader reader = [](const std::string&) { return std::optional<std::string>(kTileset); };
    auto map = wisp::tmx::parseTmx(tmx, level->mapName, reader, &error);
    if (!map) __builtin_trap();  // the compiler wrote a map its own loader refuses
    (void)levels::checkMap(*map);
    return 0;
}
