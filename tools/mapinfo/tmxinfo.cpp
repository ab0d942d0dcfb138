// tmxinfo FILE.tmx: prints a map's layers and objects as JSON, objects in the
// game's coordinates (lower-left corner, y up, map pixels).
#include "json_writer.h"
#include "tmx/tmx_loader.h"

#include <cstdio>

// Exits with 2 for a wrong argument count, 1 when the map cannot be loaded and 0 after printing.
// The JSON is collected in memory and printed at the end, so a failed load writes nothing to
// standard output.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tmxinfo FILE.tmx\n");
        return 2;
    }
    std::string error;
    auto map = wisp::tmx::loadTmxFile(argv[1], &error);
    if (!map) {
        std::fprintf(stderr, "tmxinfo: %s\n", error.c_str());
        return 1;
    }
    mapinfo::JsonWriter json;
    json.beginObject();
    json.key("width"), json.value(map->width);
    json.key("height"), json.value(map->height);
    json.key("tileWidth"), json.value(map->tileWidth);
    json.key("tileHeight"), json.value(map->tileHeight);
    json.key("layers");
    json.beginArray();
    for (const auto& layer : map->layers) {
        json.beginObject();
        json.key("name"), json.value(layer.name);
        json.key("width"), json.value(layer.width);
        json.key("height"), json.value(layer.height);
        json.key("gids");
        json.beginArray();
        // The cast selects the long long overload whatever integer type rawGid returns. A layer
        // without tiles gives an empty array.
        for (size_t i = 0; i < layer.tiles.size(); ++i) json.value(static_cast<long long>(layer.rawGid(i)));
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.key("objectGroups");
    json.beginArray();
    // Groups and their objects keep the order the loader gave them.
    for (const auto& group : map->objectGroups) {
        json.beginObject();
        json.key("name"), json.value(group.name);
        json.key("objects");
        json.beginArray();
        for (const auto& o : group.objects) {
            json.beginObject();
            json.key("name"), json.value(o.name);
            json.key("type"), json.value(o.type);
            // Positions go out as the loader stored them, with no conversion here.
            json.key("x"), json.value(o.x);
            json.key("y"), json.value(o.y);
            json.key("width"), json.value(o.width);
            json.key("height"), json.value(o.height);
            json.key("properties");
            json.beginObject();
            // The comma operator keeps both calls inside the loop, so each property writes its key
            // and then its value; an object without properties gives {}.
            for (const auto& [name, prop] : o.properties) json.key(name), json.value(prop.value);
            json.endObject();
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
    std::printf("%s\n", json.text().c_str());
    return 0;
}
