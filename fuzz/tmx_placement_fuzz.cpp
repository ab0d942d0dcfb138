// Any bytes given as a level map, read the way the game reads one: through the asset locator
// (its tile sets named from the map's folder), then every object through the placement rules.
// The input is the map, optionally a NUL byte and the text of the stage tile sets. Properties:
// no escape (a tile set the map names outside the asset folder is never read), and no object
// asks for more than 10^6 sprites; no crash, hang or undefined behaviour on the way.
#include "io/asset_locator.h"
#include "objects/game_object.h"
#include "scenes/level/placement.h"
#include "tmx/tmx_loader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr float kContentScale = 2.0f;  // map pixels a point, as the level scene counts them

void put(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A scratch asset folder, with a tile set beside it (outside) for an escape to find; removed at exit.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("wobbet-fuzz-tmx-" + std::to_string(::getpid()));
    Scratch() {
        fs::create_directories(dir / "assets/Tilemaps/stage1");
        fs::create_directories(dir / "assets/Tilemaps/tiles");
        wisp::AssetLocator::shared().setRoot((dir / "assets").string());
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const fs::path& root() {
    static const Scratch scratch;
    return scratch.dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    const fs::path& base = root();
    std::string_view tileset = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    put(base / "assets/Tilemaps/stage1/fuzz.tmx", input.substr(0, split));
    for (int stage = 1; stage <= 5; ++stage)
        put(base / ("assets/Tilemaps/tiles/stage" + std::to_string(stage) + "_tiles.tsx"), tileset);
    put(base / "outside.tsx", tileset);
    std::string error;
    auto map = wisp::tmx::loadTmxAsset("Tilemaps/stage1/fuzz.tmx", &error);
    if (!map) return 0;
    for (const auto& set : map->tilesets)
        if (!set.source.empty() && !wisp::AssetLocator::isSafeName(set.source)) __builtin_trap();  // escaped
    wisp::Size tile(float(map->tileWidth), float(map->tileHeight));
    wisp::Vec2 area(float(map->width) * tile.width / kContentScale / kPointsPerMetre,
                    float(map->height) * tile.height / kContentScale / kPointsPerMetre);
    for (const auto& group : map->objectGroups)
        for (const auto& o : group.objects) {
            placement::MapRect r = placement::rectOf(o.values);
            (void)placement::spawnPosition(r, kContentScale);
            (void)placement::wallBox(r, area, kContentScale);
            placement::AreaBox box = placement::areaBox(r, tile, area, kContentScale);
            (void)box.position();
            int signs = placement::jumpSignCount(box.size, kContentScale);
            if (signs > 1'000'000) __builtin_trap();
        }
    return 0;
}
