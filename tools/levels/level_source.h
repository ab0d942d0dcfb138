// Level sources: the text files level authors write (assets-src/levels/*.level),
// and their translation into Tiled maps. docs/levels.md describes the format.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace levels {

/// One object of an object group, in tiles from the top-left corner of the map.
struct SourceObject {
    std::string group;  // "Actor", "Enemies", "Gates", ...
    std::string name;   // "Actor", "GateEndPoint00", ... (may be empty)
    int col = 0, row = 0, width = 1, height = 1;
    std::map<std::string, std::string> properties;  // e.g. "type" -> "2"
    int line = 0;                                   // where the author wrote it
};

struct LevelSource {
    std::string mapName;  // asset name of the map, e.g. "Tilemaps/Scene_1_free/z1_01.tmx"
    int stage = 1;        // which stage tile set
    unsigned seed = 1;    // varies ground and decoration tiles
    std::vector<std::string> grid;
    std::vector<SourceObject> objects;  // grid letters and explicit lines, in order
    // Tree crowns of the "Canopy" layer drawn over everything: the top-left cell of
    // each 2 x 2 crown, and which of the two crowns it is.
    struct Crown {
        int col = 0, row = 0, variant = 0;
    };
    std::vector<Crown> crowns;
};

/// Parses a level source; on failure nothing, with "file:line: reason" in `error`.
std::optional<LevelSource> parseLevelSource(const std::string& text, const std::string& file,
                                            std::string* error);

/// Tile ids of a stage tile set by tile name (from its .tsx text).
std::optional<std::map<std::string, int>> readTileNames(const std::string& tsxText, std::string* error);

/// The Tiled map (TMX text) for a level: one "Ground" layer picked from the grid by the
/// tile names, a "Row" layer per row, a "Canopy" layer last when the level has crowns,
/// and one object group per group name.
std::string buildTmx(const LevelSource& level, const std::map<std::string, int>& tileIds,
                     std::string* warnings);

}  // namespace levels
