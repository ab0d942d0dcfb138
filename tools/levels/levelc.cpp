// levelc: turns level sources into the Tiled maps the game loads.
//
//   levelc --assets DIR --out DIR SOURCE.level...
//
// The stage tile sets are read from the asset folder (the art generator
// writes them there); each map goes to OUT/<its map name>. Anything odd in a
// source (a thin region, an unknown tile) fails the run with a plain line.
#include "level_source.h"

#include "io/asset_locator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

static bool readText(const fs::path& p, std::string* text) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

int main(int argc, char** argv) {
    fs::path assets, out;
    std::vector<fs::path> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--assets" || a == "--out") && i + 1 < argc)
            (a == "--assets" ? assets : out) = argv[++i];
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "levelc: unknown option %s\n", a.c_str());
            return 2;
        } else
            sources.emplace_back(a);
    }
    if (assets.empty() || out.empty() || sources.empty()) {
        std::fprintf(stderr, "usage: levelc --assets DIR --out DIR SOURCE.level...\n");
        return 2;
    }
    int status = 0;
    for (const fs::path& src : sources) {
        std::string text, error, warnings;
        if (!readText(src, &text)) {
            std::fprintf(stderr, "levelc: cannot read %s\n", src.c_str());
            status = 1;
            continue;
        }
        auto level = levels::parseLevelSource(text, src.string(), &error);
        if (!level) {
            std::fprintf(stderr, "levelc: %s\n", error.c_str());
            status = 1;
            continue;
        }
        fs::path tsx = assets / ("Tilemaps/tiles/stage" + std::to_string(level->stage) + "_tiles.tsx");
        std::string tsxText;
        if (!readText(tsx, &tsxText)) {
            std::fprintf(stderr, "levelc: %s: no tile set %s\n", src.c_str(), tsx.c_str());
            status = 1;
            continue;
        }
        auto ids = levels::readTileNames(tsxText, &error);
        if (!ids) {
            std::fprintf(stderr, "levelc: %s: %s\n", tsx.c_str(), error.c_str());
            status = 1;
            continue;
        }
        std::string tmx = levels::buildTmx(*level, *ids, &warnings);
        if (!warnings.empty()) {
            std::istringstream lines(warnings);
            for (std::string l; std::getline(lines, l);)
                std::fprintf(stderr, "levelc: %s: %s\n", src.c_str(), l.c_str());
            status = 1;
            continue;
        }
        // The source's reader refuses such names already; a write never leaves the folder.
        if (!wisp::AssetLocator::isSafeName(level->mapName)) {
            std::fprintf(stderr, "levelc: %s: map %s lies outside %s\n", src.c_str(), level->mapName.c_str(),
                         out.c_str());
            status = 1;
            continue;
        }
        fs::path target = out / level->mapName;
        fs::create_directories(target.parent_path());
        std::ofstream o(target, std::ios::binary);
        o << tmx;
        if (!o) {
            std::fprintf(stderr, "levelc: cannot write %s\n", target.c_str());
            status = 1;
        }
    }
    return status;
}
