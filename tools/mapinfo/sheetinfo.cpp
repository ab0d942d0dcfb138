// sheetinfo FILE.plist: prints a sprite sheet's texture and frames as JSON;
// every alias is listed as a frame of its own, naming the frame it stands for.
#include "io/asset_locator.h"
#include "io/sprite_sheet.h"
#include "json_writer.h"

#include <cstdio>

namespace {

// Writes one frame object under the given name. An alias passes the same f with another name, so
// its rect, offset and sizes repeat those of the frame it stands for.
void writeFrame(mapinfo::JsonWriter& json, const wisp::FrameSpec& f, const std::string& name) {
    json.beginObject();
    json.key("name"), json.value(name);
    // The comma operator makes key and value one statement, so the if covers both, and a frame
    // under its own name gets no aliasOf.
    if (name != f.name) json.key("aliasOf"), json.value(f.name);
    json.key("rect");
    json.beginObject();
    json.key("x"), json.value(double(f.rect.origin.x));
    json.key("y"), json.value(double(f.rect.origin.y));
    json.key("width"), json.value(double(f.rect.size.width));
    json.key("height"), json.value(double(f.rect.size.height));
    json.endObject();
    json.key("rotated"), json.value(f.rotated);
    json.key("offset");
    json.beginObject();
    json.key("x"), json.value(double(f.offset.x));
    json.key("y"), json.value(double(f.offset.y));
    json.endObject();
    json.key("sourceSize");
    json.beginObject();
    json.key("width"), json.value(double(f.sourceSize.width));
    json.key("height"), json.value(double(f.sourceSize.height));
    json.endObject();
    json.endObject();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheetinfo FILE.plist\n");
        return 2;
    }
    std::string error;
    auto text = wisp::readFile(argv[1], &error);
    std::optional<wisp::SheetSpec> sheet;
    // Parsing is tried only after a successful read, so one check of sheet catches both failures.
    if (text) sheet = wisp::parseSpriteSheet(*text, &error);
    if (!sheet) {
        std::fprintf(stderr, "sheetinfo: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    mapinfo::JsonWriter json;
    json.beginObject();
    json.key("texture"), json.value(sheet->textureFile);
    json.key("textureSize");
    json.beginObject();
    json.key("width"), json.value(double(sheet->textureSize.width));
    json.key("height"), json.value(double(sheet->textureSize.height));
    json.endObject();
    json.key("frames");
    json.beginArray();
    // A frame with two aliases gives three entries: its own first, then one for each alias.
    for (const auto& f : sheet->frames) {
        writeFrame(json, f, f.name);
        for (const auto& alias : f.aliases) writeFrame(json, f, alias);
    }
    json.endArray();
    json.endObject();
    // The text is printed only once it is complete, so a failed run leaves standard output empty.
    std::printf("%s\n", json.text().c_str());
    return 0;
}
