/*
 * Turns TMX text into a TileMap, or into one message saying why the file was refused. The load
 * functions fetch the text and supply a reader for external tilesets; parseTmx then runs a fresh
 * Loader, which checks the map header, reads the tilesets and walks the layer tree in file order.
 * A false return carries a refusal up through the readers, and the first message is the one kept.
 * Objects are treated more gently: one that lies out of reach is logged and skipped. The lookups
 * near the end work on the finished map and lead from a global tile id to its tileset and the
 * image area to draw.
 */
#include "tmx/tmx_loader.h"

#include "base/log.h"
#include "io/asset_locator.h"
#include "io/number_text.h"
#include "tmx/tile_data.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wisp::tmx {

namespace {

// Levels are small; anything bigger than this is a broken or hostile file.
constexpr std::int64_t kMaxSide = 1 << 16;
constexpr std::int64_t kMaxCells = 1 << 20;  // per layer; 1024 x 1024 tiles
// Sizes, counts and ids are checked in 64 bits: a long has only 32 on 32-bit targets.
constexpr int kMaxGroupDepth = 64;

// Whole numbers print without a decimal point, so 32.0 becomes "32". The 1e15 bound keeps the cast
// well inside the range of long long; fractions, huge values and non-finite ones go to
// formatDouble.
std::string numberText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    return formatDouble(v);
}

// Keeps NaN and infinity in a file from spreading through the position arithmetic of
// readObjectGroup.
double finite(double v) { return std::isfinite(v) ? v : 0.0; }

// An object lies within a map's own size of its edges, and is no larger than three maps: room
// for anything a designer places half outside, nothing a level could not build.
bool withinReach(const TmxObject& o, double mapWidth, double mapHeight) {
    // For a side of 320 the start may be no lower than -320, the end no higher than 640 and the
    // size at most 960. Comparisons with NaN are false, so a NaN fails too.
    auto along = [](double at, double size, double side) {
        return size >= 0 && size <= 3 * side && at >= -side && at + size <= 2 * side;
    };
    return along(o.x, o.width, mapWidth) && along(o.y, o.height, mapHeight);
}

// A property without a type attribute, or with a name not listed here, is read as a String.
PropertyType propertyType(std::string_view name) {
    if (name == "int") return PropertyType::Int;
    if (name == "float") return PropertyType::Float;
    if (name == "bool") return PropertyType::Bool;
    if (name == "color") return PropertyType::Color;
    if (name == "file") return PropertyType::File;
    if (name == "object") return PropertyType::Object;
    if (name == "class") return PropertyType::Class;
    return PropertyType::String;
}

// Class properties are flattened into dotted names: a member "hp" of the class property "stats" is
// stored as "stats.hp", and "stats" itself holds the class's type name. A name that occurs twice
// keeps its last value. Members nested beyond kMaxGroupDepth are dropped without refusing the
// file.
void readProperties(pugi::xml_node parent, const std::string& prefix, Properties* out, int depth = 0) {
    if (depth > kMaxGroupDepth) return;
    for (pugi::xml_node p = parent.child("properties").child("property"); p; p = p.next_sibling("property")) {
        std::string name = prefix + p.attribute("name").value();
        Property prop;
        prop.type = propertyType(p.attribute("type").value());
        if (prop.type == PropertyType::Class) {
            prop.value = p.attribute("propertytype").value();
            readProperties(p, name + ".", out, depth + 1);
        } else if (pugi::xml_attribute value = p.attribute("value")) {
            prop.value = value.value();
        } else {
            // Multi-line strings are kept in the element text.
            prop.value = p.text().get();
        }
        (*out)[name] = std::move(prop);
    }
}

// The fallback serves only a missing attribute; text that is not a number reads as 0 in pugixml.
int intAttr(pugi::xml_node node, const char* name, int fallback = 0) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    return a.as_int(fallback);
}

// The first refusal met while reading a file; the rest of the reading stops at it.
class Refusal {
public:
    /// Keeps `message` unless a refusal came first; always false, so callers can return it.
    bool operator()(std::string message) {
        if (message_.empty()) message_ = std::move(message);
        return false;
    }
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// Accepts 0 to kMaxSide inclusive and leaves `*out` alone on refusal. The default fallback of -1
// fails the range test, which makes the attribute mandatory; callers pass 0, or the map's own
// size, where it may be absent.
bool checkedSide(pugi::xml_node node, const char* name, const char* what, int* out, Refusal& refuse,
                 int fallback = -1) {
    int v = intAttr(node, name, fallback);
    if (v < 0 || v > kMaxSide) return refuse(std::string(what) + " has a bad '" + name + "'");
    *out = v;
    return true;
}

// Offsets are added to pixel positions; anything beyond a map's reach is a broken file.
bool checkedOffset(pugi::xml_node node, const char* name, const char* what, float* out, Refusal& refuse) {
    float v = node.attribute(name).as_float();
    if (!std::isfinite(v) || std::fabs(v) > float(kMaxSide))
        return refuse(std::string(what) + " has a bad '" + name + "'");
    *out = v;
    return true;
}

// The source is resolved against `basePath`, the file that names the image. A missing size reads
// as 0, meaning unknown, which the column calculation in readTileset tests for.
bool readImage(pugi::xml_node image, const std::string& basePath, TileImage* out, Refusal& refuse) {
    std::string source = image.attribute("source").value();
    if (!source.empty()) out->source = siblingName(basePath, source);
    return checkedSide(image, "width", "image", &out->width, refuse, 0) &&
           checkedSide(image, "height", "image", &out->height, refuse, 0);
}

// Good for one load: the refusal, the layer numbering and the cell budget build up in its members
// and are not reset. It holds `path` and `reader` by reference, so both must outlive it.
class Loader {
public:
    Loader(const std::string& path, const FileReader& reader) : path_(path), reader_(reader) {}

    /// The map, or nothing and the refusal in `message()`.
    std::optional<TileMap> load(std::string_view text) {
        TileMap map;
        if (!readMap(text, map)) return std::nullopt;
        return map;
    }
    const std::string& message() const { return refuse_.message(); }

private:
    // The size and tile size come first because later steps need them: layers without a size take
    // the map's, and object positions are flipped against its pixel height. On false the map may
    // be half filled; load discards it.
    bool readMap(std::string_view text, TileMap& map) {
        pugi::xml_document doc;
        auto parsed = doc.load_buffer(text.data(), text.size());
        if (!parsed) return refuse_(std::string("not an XML file: ") + parsed.description());
        pugi::xml_node m = doc.child("map");
        if (!m) return refuse_("no <map> element");
        map.orientation = m.attribute("orientation").as_string("orthogonal");
        if (map.orientation != "orthogonal")
            return refuse_("only orthogonal maps are supported, this one is " + map.orientation);
        if (m.attribute("infinite").as_int(0) != 0)
            return refuse_("infinite maps are not supported (turn off 'Infinite' in the map properties)");
        if (!checkedSide(m, "width", "map", &map.width, refuse_) ||
            !checkedSide(m, "height", "map", &map.height, refuse_) ||
            !checkedSide(m, "tilewidth", "map", &map.tileWidth, refuse_) ||
            !checkedSide(m, "tileheight", "map", &map.tileHeight, refuse_))
            return false;
        if (map.tileWidth == 0 || map.tileHeight == 0) return refuse_("map has a zero tile size");
        // Multiplied in 64 bits because both sides may reach 65536, whose product no 32-bit int
        // can hold. A map of 2048 x 512 is exactly 1048576 cells and still passes.
        if (std::int64_t(map.width) * map.height > kMaxCells) return refuse_("map is too large");
        map.backgroundColor = m.attribute("backgroundcolor").value();
        readProperties(m, "", &map.properties);

        for (pugi::xml_node ts = m.child("tileset"); ts; ts = ts.next_sibling("tileset"))
            if (!readTileset(ts, &map)) return false;
        // The root passes neutral values, no offset, full opacity and visible, for the nested
        // layers to combine with their own.
        return readLayers(m, map, Vec2(), 1.0f, true, 0);
    }

    bool readTileset(pugi::xml_node ts, TileMap* map) {
        Tileset set;
        // Taken from the map's own element, before `ts` is switched to the external file's root:
        // the first id is set by the map that uses the tileset, not by the tileset file.
        const std::int64_t firstGid = ts.attribute("firstgid").as_llong(1);
        if (firstGid < 1 || firstGid > std::int64_t(kGidMask)) return refuse_("tileset has a bad 'firstgid'");
        set.firstGid = uint32_t(firstGid);
        std::string base = path_;
        // Must live to the end of the function, since `ts` and the nodes below it become handles
        // into this document.
        pugi::xml_document external;
        if (std::string source = ts.attribute("source").value(); !source.empty()) {
            set.source = siblingName(path_, source);
            std::optional<std::string> text;
            // An empty reader leaves `text` unset and so ends in the same refusal as an unreadable
            // file.
            if (reader_) text = reader_(set.source);
            if (!text) return refuse_("cannot read tileset " + set.source);
            auto parsed = external.load_buffer(text->data(), text->size());
            if (!parsed)
                return refuse_("tileset " + set.source + " is not an XML file: " + parsed.description());
            ts = external.child("tileset");
            if (!ts) return refuse_("tileset " + set.source + " has no <tileset> element");
            base = set.source;  // its images are named relative to the .tsx
        }
        set.name = ts.attribute("name").value();
        if (!checkedSide(ts, "tilewidth", "tileset", &set.tileWidth, refuse_, 0) ||
            !checkedSide(ts, "tileheight", "tileset", &set.tileHeight, refuse_, 0) ||
            !checkedSide(ts, "spacing", "tileset", &set.spacing, refuse_, 0) ||
            !checkedSide(ts, "margin", "tileset", &set.margin, refuse_, 0))
            return false;
        // A missing count reads as 0, which tileImage takes as unknown and then applies no upper
        // limit to the local id.
        set.tileCount = intAttr(ts, "tilecount");
        if (set.tileCount < 0 || set.tileCount > kMaxCells) return refuse_("tileset has a bad 'tilecount'");
        if (!checkedSide(ts, "columns", "tileset", &set.columns, refuse_, 0)) return false;
        if (pugi::xml_node off = ts.child("tileoffset")) {
            if (!checkedOffset(off, "x", "tile offset", &set.tileOffset.x, refuse_) ||
                !checkedOffset(off, "y", "tile offset", &set.tileOffset.y, refuse_))
                return false;
        }
        readProperties(ts, "", &set.properties);
        if (pugi::xml_node image = ts.child("image"))
            if (!readImage(image, base, &set.image, refuse_)) return false;
        // Every term is at most kMaxSide, so this cannot overflow.
        if (set.columns == 0 && set.image.width > 0 && set.tileWidth > 0)
            set.columns = int(std::max<std::int64_t>(
                0, (std::int64_t(set.image.width) - 2 * std::int64_t(set.margin) + set.spacing) /
                       (std::int64_t(set.tileWidth) + set.spacing)));
        for (pugi::xml_node tile = ts.child("tile"); tile; tile = tile.next_sibling("tile")) {
            int id = intAttr(tile, "id", -1);
            // Tiles with a missing or negative id are passed over, as there is no local id to file
            // them under.
            if (id < 0) continue;
            if (std::int64_t(id) > std::int64_t(kGidMask))
                return refuse_("tileset has a tile with a bad 'id'");
            // Tiles with an image of their own, as in a collection tileset, are kept by local id;
            // tileImage looks there before it cuts from the shared image.
            if (pugi::xml_node image = tile.child("image"))
                if (!readImage(image, base, &set.tileImages[id], refuse_)) return false;
            Properties props;
            readProperties(tile, "", &props);
            if (!props.empty()) set.tileProperties[id] = std::move(props);
        }
        map->tilesets.push_back(std::move(set));
        return true;
    }

    // Groups leave no entry of their own: their effect is folded into the layers inside. Offsets
    // add up, opacities multiply and a hidden group hides its contents, so a layer at 0.5 within a
    // group at 0.5 ends at 0.25. `depth` bounds the recursion, so a deeply nested file cannot
    // exhaust the stack.
    bool readLayers(pugi::xml_node parent, TileMap& map, Vec2 offset, float opacity, bool visible,
                    int depth) {
        if (depth > kMaxGroupDepth) return refuse_("group layers nest too deeply");
        for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
            std::string_view kind = node.name();
            Vec2 off =
                offset + Vec2(node.attribute("offsetx").as_float(), node.attribute("offsety").as_float());
            // A sum that is not finite falls back to the parent's offset instead of refusing the
            // map.
            if (!std::isfinite(off.x) || !std::isfinite(off.y)) off = offset;
            float own = node.attribute("opacity").as_float(1.0f);
            float alpha = opacity * (own >= 0  ? std::min(own, 1.0f)
                                     : own < 0 ? 0.0f
                                               : 1.0f);  // NaN reads as 1
            bool shown = visible && node.attribute("visible").as_int(1) != 0;
            // Stays true for elements of other kinds, such as properties and tilesets, so they are
            // passed over.
            bool read = true;
            if (kind == "layer") {
                read = readTileLayer(node, map, off, alpha, shown);
            } else if (kind == "objectgroup") {
                readObjectGroup(node, map, off, alpha, shown);
            } else if (kind == "group") {
                read = readLayers(node, map, off, alpha, shown, depth + 1);
            }
            if (!read) return false;
        }
        return true;
    }

    bool readTileLayer(pugi::xml_node node, TileMap& map, Vec2 offset, float opacity, bool visible) {
        TileLayer layer;
        layer.name = node.attribute("name").value();
        std::string what = "layer '" + layer.name + "'";
        if (!checkedSide(node, "width", what.c_str(), &layer.width, refuse_, map.width) ||
            !checkedSide(node, "height", what.c_str(), &layer.height, refuse_, map.height))
            return false;
        if (std::int64_t(layer.width) * layer.height > kMaxCells) return refuse_(what + " is too large");
        layer.offset = offset;
        layer.opacity = opacity;
        layer.visible = visible;
        // Object groups draw from the same counter, so the order runs across both kinds in file
        // order, nested groups included.
        layer.order = order_++;
        readProperties(node, "", &layer.properties);
        size_t cells = size_t(layer.width) * size_t(layer.height);
        // A few compressed bytes can claim millions of cells; the whole map gets one budget.
        totalCells_ += cells;
        // Tested before the payload is decoded or the cell arrays are allocated. The budget is 4 x
        // 1048576 = 4194304 cells, for instance four layers of 1024 x 1024.
        if (totalCells_ > size_t(kMaxCells) * 4) return refuse_("map has too many tiles in its layers");
        pugi::xml_node data = node.child("data");
        if (!data) return refuse_(what + " has no <data>");
        if (data.child("chunk")) return refuse_(what + " is chunked (infinite maps are not supported)");
        std::vector<uint32_t> raw;
        std::string_view encoding = data.attribute("encoding").value();
        // Without an encoding, the cells are <tile> elements. Their number must match exactly,
        // because the loop below reads `raw` at each cell index.
        if (encoding.empty()) {
            for (pugi::xml_node t = data.child("tile"); t; t = t.next_sibling("tile")) {
                if (raw.size() == cells) return refuse_(what + ": more tiles than the layer holds");
                // Read as unsigned 64-bit because the flip flags use the top bits of the 32-bit
                // id, beyond what a signed int can hold. A missing gid reads as 0, an empty cell.
                raw.push_back(uint32_t(t.attribute("gid").as_ullong(0)));
            }
            if (raw.size() != cells) return refuse_(what + ": fewer tiles than the layer holds");
        } else {
            std::string error;
            if (!decodeTileData(data.text().get(), encoding, data.attribute("compression").value(), cells,
                                &raw, &error))
                return refuse_(what + ": " + error);
        }
        layer.tiles.resize(cells);
        layer.flips.resize(cells);
        // Splits each id from its flags: bits 31, 30 and 29 move down to bits 2, 1 and 0, so a raw
        // value of 0x80000005 gives flips 4. `tiles` keeps only the bits in kGidMask.
        for (size_t i = 0; i < cells; ++i) {
            layer.tiles[i] = raw[i] & kGidMask;
            layer.flips[i] = uint8_t(raw[i] >> 29);
        }
        map.layers.push_back(std::move(layer));
        return true;
    }

    // Returns nothing because an object cannot make the map fail: a bad number becomes 0, and an
    // object out of reach is left out while the others stay.
    void readObjectGroup(pugi::xml_node node, TileMap& map, Vec2 offset, float opacity, bool visible) {
        ObjectGroup group;
        group.name = node.attribute("name").value();
        group.offset = offset;
        group.opacity = opacity;
        group.visible = visible;
        group.order = order_++;
        readProperties(node, "", &group.properties);
        double mapHeight = double(map.height) * map.tileHeight;
        for (pugi::xml_node o = node.child("object"); o; o = o.next_sibling("object")) {
            TmxObject obj;
            obj.id = intAttr(o, "id");
            obj.name = o.attribute("name").value();
            // A class attribute that is present wins even when empty; otherwise the type attribute
            // is used. TMX files carry this field under either name.
            obj.type = o.attribute("class") ? o.attribute("class").value() : o.attribute("type").value();
            // Only kRotateHexagonal120 is cleared here, so other flags may remain in the gid;
            // tilesetFor and tileImage mask them off themselves.
            obj.gid = uint32_t(o.attribute("gid").as_ullong(0)) & ~kRotateHexagonal120;
            obj.width = finite(o.attribute("width").as_double());
            obj.height = finite(o.attribute("height").as_double());
            obj.rotation = finite(o.attribute("rotation").as_double());
            obj.visible = o.attribute("visible").as_int(1) != 0;
            // Positions as the designer sees them: the layer's offset moves its objects too.
            double fileX = finite(o.attribute("x").as_double()) + offset.x;
            double fileY = finite(o.attribute("y").as_double()) + offset.y;
            obj.x = fileX;
            // Tile objects hang from their bottom edge; rectangles from their top.
            obj.y = obj.gid ? mapHeight - fileY : mapHeight - fileY - obj.height;
            if (!withinReach(obj, double(map.width) * map.tileWidth, mapHeight)) {
                // Whatever is built from such a box (bodies, signs along it) would take the
                // level's memory or time, or overflow its numbers.
                logLine(
                    "Tile map %s: object '%s' in '%s' (%g, %g, %g x %g) reaches far beyond the map; skipped",
                    path_.c_str(), obj.name.c_str(), group.name.c_str(), obj.x, obj.y, obj.width, obj.height);
                continue;
            }
            readProperties(o, "", &obj.properties);
            // The custom properties are copied first so that the assignments below can overwrite
            // them.
            for (const auto& [key, prop] : obj.properties) obj.values[key] = prop.value;
            // The object's own fields win over custom properties of the same name, except
            // "type": maps give gate colours and jump directions as a "type" property, so
            // such a property beats an empty or different class. Without either, "type" is
            // absent, as the game's "has a type" tests expect.
            obj.values["name"] = obj.name;
            if (!obj.properties.count("type")) {
                if (obj.type.empty())
                    obj.values.erase("type");
                else
                    obj.values["type"] = obj.type;
            }
            // These are the converted numbers, with the layer offset added and y flipped, not the
            // text of the file.
            obj.values["x"] = numberText(obj.x);
            obj.values["y"] = numberText(obj.y);
            obj.values["width"] = numberText(obj.width);
            obj.values["height"] = numberText(obj.height);
            group.objects.push_back(std::move(obj));
        }
        map.objectGroups.push_back(std::move(group));
    }

    const std::string& path_;
    const FileReader& reader_;
    Refusal refuse_;
    int order_ = 0;
    size_t totalCells_ = 0;
};

}  // namespace

// The first of several objects with the same name wins. The pointer leads into `objects`, so it
// holds only while that vector is unchanged; the other lookups by name work the same way.
const TmxObject* ObjectGroup::object(std::string_view objectName) const {
    for (const auto& o : objects)
        if (o.name == objectName) return &o;
    return nullptr;
}

const ValueMap* ObjectGroup::objectValues(std::string_view objectName) const {
    const TmxObject* o = object(objectName);
    return o ? &o->values : nullptr;
}

const TileLayer* TileMap::layer(std::string_view name) const {
    for (const auto& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

const ObjectGroup* TileMap::objectGroup(std::string_view name) const {
    for (const auto& g : objectGroups)
        if (g.name == name) return &g;
    return nullptr;
}

// Picks the highest firstGid that is not above the id, so the tilesets need not be sorted. With
// first ids 1 and 101, id 100 belongs to the first and 101 to the second. Id 0 finds none, since
// readTileset admits no firstGid below 1. The end of a tileset is not checked here; tileImage does
// that where the count is known.
const Tileset* TileMap::tilesetFor(uint32_t gid) const {
    gid &= kGidMask;
    const Tileset* best = nullptr;
    for (const auto& t : tilesets)
        if (t.firstGid <= gid && (!best || t.firstGid > best->firstGid)) best = &t;
    return best;
}

std::optional<TileImageRect> TileMap::tileImage(uint32_t gid) const {
    gid &= kGidMask;
    if (gid == 0) return std::nullopt;
    const Tileset* set = tilesetFor(gid);
    if (!set) return std::nullopt;
    // Cannot be negative, because tilesetFor returns only sets whose firstGid is at most `gid`.
    int local = int(gid - set->firstGid);
    // An image of the tile's own is used whole; its rectangle is empty when the file gave no size.
    if (auto it = set->tileImages.find(local); it != set->tileImages.end()) {
        const TileImage& img = it->second;
        return TileImageRect{set, img.source, Rect(0, 0, float(img.width), float(img.height))};
    }
    if (set->image.source.empty() || set->columns <= 0) return std::nullopt;
    if (set->tileCount > 0 && local >= set->tileCount) return std::nullopt;
    // With 8 columns, margin 1, spacing 1 and 32-pixel tiles, local id 10 is column 2, row 1, so x
    // = 1 + 2 x 33 = 67 and y = 1 + 33 = 34, counted down from the image's top. The 64-bit types
    // keep the products from overflowing for large ids.
    int64_t column = local % set->columns, row = local / set->columns;
    float x = float(set->margin + column * (set->tileWidth + set->spacing));
    float y = float(set->margin + row * (set->tileHeight + set->spacing));
    return TileImageRect{set, set->image.source, Rect(x, y, float(set->tileWidth), float(set->tileHeight))};
}

std::optional<TileMap> parseTmx(std::string_view text, const std::string& path, const FileReader& reader,
                                std::string* error) {
    // Refusals are returned, not thrown: the browser's build has no exceptions.
#if defined(__cpp_exceptions)
    try {
#endif
        Loader loader(path, reader);
        std::optional<TileMap> map = loader.load(text);
        // Written only on failure; a successful parse leaves `*error` as the caller had it.
        if (!map && error) *error = path.empty() ? loader.message() : path + ": " + loader.message();
        return map;
#if defined(__cpp_exceptions)
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like a refusal. Other exceptions are not caught here.
        if (error) *error = path + ": out of memory";
    }
    // Reached only from the catch above; the normal path has already returned the map.
    return std::nullopt;
#endif
}

std::optional<TileMap> loadTmxFile(const std::string& path, std::string* error) {
    std::string readError;
    auto text = readFile(path, &readError);
    if (!text) {
        if (error) *error = readError;
        return std::nullopt;
    }
    // External tilesets are read from disk as well, under names that siblingName builds from the
    // map's path.
    FileReader reader = [](const std::string& p) { return readFile(p); };
    return parseTmx(*text, path, reader, error);
}

std::optional<TileMap> loadTmxAsset(std::string_view name, std::string* error) {
    std::string nameText(name);
    auto text = readAsset(name);
    if (!text) {
        if (error) *error = nameText + ": cannot read the map";
        return std::nullopt;
    }
    FileReader reader = [](const std::string& n) { return readAsset(n); };
    std::string message;
    auto map = parseTmx(*text, nameText, reader, &message);
    if (!map) logLine("Tile map not loaded: %s", message.c_str());
    // Runs on success too, when the message is empty, so an old text in `*error` is cleared.
    if (error) *error = message;
    return map;
}

}  // namespace wisp::tmx
