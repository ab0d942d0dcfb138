// levelcheck: reports, in plain words, what the game would skip or log in a
// level map. Exits 1 when a map has errors (or cannot be read), 0 otherwise.
//
//   levelcheck [--strict] MAP.tmx...     (--strict: warnings count as errors)
//
// Besides what the game would skip, it reports what is unfair to a player's own route.
#include "level_check.h"
#include "level_fairness.h"

#include "io/asset_locator.h"
#include "tmx/tmx_loader.h"

#include <filesystem>
#include <optional>

#include <cstdio>
#include <string>

namespace {

// The map is read as the game reads it: by its asset name under the asset folder (the one
// holding its Tilemaps folder, else its own folder), so a tile set named outside is refused.
std::optional<wisp::tmx::TileMap> loadAsTheGame(const std::string& file, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path = fs::absolute(file, ec).lexically_normal();
    fs::path root = path.parent_path();
    for (fs::path p = root; p.has_relative_path(); p = p.parent_path())
        if (p.filename() == "Tilemaps") {
            root = p.parent_path();
            break;
        }
    wisp::AssetLocator::shared().setRoot(root.string());
    return wisp::tmx::loadTmxAsset(path.lexically_relative(root).generic_string(), error);
}

}  // namespace

int main(int argc, char** argv) {
    bool strict = false;
    int status = 0, files = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--strict") {
            strict = true;
            continue;
        }
        ++files;
        std::string error;
        auto map = loadAsTheGame(a, &error);
        if (!map) {
            std::printf("%s: cannot be read: %s\n", a.c_str(), error.c_str());
            status = 1;
            continue;
        }
        std::vector<levels::Finding> findings = levels::checkMap(*map);
        for (auto& f : levels::checkFairness(*map)) findings.push_back(std::move(f));
        for (const auto& f : findings) {
            std::printf("%s: %s: %s\n", a.c_str(), f.error ? "error" : "warning", f.text.c_str());
            if (f.error || strict) status = 1;
        }
    }
    if (files == 0) {
        std::fprintf(stderr, "usage: levelcheck [--strict] MAP.tmx...\n");
        return 2;
    }
    return status;
}
