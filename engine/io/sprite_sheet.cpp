/*
 * Turns the XML property list of a sprite sheet into a SheetSpec: the texture's file name and size
 * plus a FrameSpec for each frame. An asset is read as text, the XML tree is walked once, and each
 * frame's dictionary goes through a FrameReader, whose typed getters share one error string. The
 * frame layout comes from the metadata's format number or, without one, from the keys each frame
 * holds. The first bad frame rejects the whole sheet, so callers get either every frame or nothing
 * with a message.
 */
#include "io/sprite_sheet.h"

#include "base/log.h"
#include "io/asset_locator.h"
#include "io/number_text.h"

#include <pugixml.hpp>

#include <cmath>
#include <string>

namespace wisp {

namespace {

// Sheets store numbers as text such as "{{252, 1},{251, 181}}"; this takes the numbers out
// and insists on exactly `count` of them with nothing else but braces, commas and spaces.
bool parseNumbers(std::string_view text, float* out, int count) {
    // Braces and commas count only as separators, so nesting is not checked: "{{252, 1},{251,
    // 181}}" and "252 1 251 181" both give 252, 1, 251, 181. On failure `out` may already hold the
    // leading numbers, so callers must not use it.
    int found = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != '{' && text[end] != '}' && text[end] != ',' &&
               text[end] != ' ' && text[end] != '\t' && text[end] != '\n' && text[end] != '\r')
            ++end;
        // Checked before the store, so a surplus number fails instead of writing past the `count`
        // floats of `out`.
        if (found == count) return false;
        float value = 0;
        if (!parseFloat(text.substr(i, end - i), &value)) return false;
        out[found++] = value;
        i = end;
    }
    return found == count;
}

// A property list dictionary is a flat run of siblings, each <key> followed by its value, so the
// value is the node after the matching key. This relies on the default parse mode, which makes no
// nodes for comments or whitespace between tags. The first of duplicate keys wins, and an absent
// key gives a null node, which tests false.
pugi::xml_node dictValue(pugi::xml_node dict, std::string_view key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (key == k.text().get()) {
            pugi::xml_node v = k.next_sibling();
            return v;
        }
    }
    return {};
}

// No texture is larger: a number past this is damage, and turned into pixels it would
// overflow their integer range.
constexpr float kMaxSheetNumber = 1 << 20;

// The bound is inclusive and applies to the magnitude, since offsets may be negative: 1048576 and
// -1048576 both pass.
bool withinSheet(const FrameSpec& f) {
    for (float v : {f.rect.origin.x, f.rect.origin.y, f.rect.size.width, f.rect.size.height, f.offset.x,
                    f.offset.y, f.sourceSize.width, f.sourceSize.height})
        if (!(std::fabs(v) <= kMaxSheetNumber)) return false;  // NaN fails too
    return true;
}

// Typed access to one frame's dictionary. A getter that returns false has left a message naming
// the frame and key in error(), so a caller can stop at the first false and report that.
class FrameReader {
public:
    FrameReader(pugi::xml_node dict, std::string name) : dict_(dict), name_(std::move(name)) {}

    bool has(std::string_view key) const { return bool(dictValue(dict_, key)); }

    bool number(std::string_view key, float* out) {
        pugi::xml_node v = dictValue(dict_, key);
        if (!v) return fail(key, "is missing");
        std::string_view kind = v.name();
        if (kind != "integer" && kind != "real" && kind != "string") return fail(key, "is not a number");
        std::string_view text = v.text().get();
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        if (!parseNumbers(text, out, 1)) return fail(key, "is not a number");
        return true;
    }

    bool vector(std::string_view key, float* out, int count) {
        pugi::xml_node v = dictValue(dict_, key);
        if (!v) return fail(key, "is missing");
        if (std::string_view(v.name()) != "string" || !parseNumbers(v.text().get(), out, count))
            return fail(key, count == 2 ? "is not a {x,y} pair" : "is not a {{x,y},{w,h}} rectangle");
        return true;
    }

    // Never fails, unlike the other getters: a missing key or an unexpected element gives
    // `fallback`. A property list boolean is the element itself, <true/> or <false/>, so the
    // node's name carries the value.
    bool flag(std::string_view key, bool fallback) {
        pugi::xml_node v = dictValue(dict_, key);
        if (!v) return fallback;
        std::string_view kind = v.name();
        if (kind == "true") return true;
        if (kind == "false") return false;
        if (kind == "integer") return v.text().as_int() != 0;
        return fallback;
    }

    // An absent key is a success that leaves `out` as it was, because the list is optional;
    // children other than <string> are skipped.
    bool strings(std::string_view key, std::vector<std::string>* out) {
        pugi::xml_node v = dictValue(dict_, key);
        if (!v) return true;
        if (std::string_view(v.name()) != "array") return fail(key, "is not an array");
        for (pugi::xml_node s = v.child("string"); s; s = s.next_sibling("string"))
            out->emplace_back(s.text().get());
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(std::string_view key, const char* what) {
        error_ = "frame '" + name_ + "': '" + std::string(key) + "' " + what;
        return false;
    }
    pugi::xml_node dict_;
    std::string name_;
    std::string error_;
};

// Fills `f` by the key names of the given format. When it returns false `f` may be half filled and
// the reason is in the reader's error().
bool readFrame(FrameReader& r, int format, FrameSpec* f) {
    float v[4];
    if (format == 0) {
        float x, y, w, h, ox, oy, ow, oh;
        if (!r.number("x", &x) || !r.number("y", &y) || !r.number("width", &w) || !r.number("height", &h) ||
            !r.number("offsetX", &ox) || !r.number("offsetY", &oy) || !r.number("originalWidth", &ow) ||
            !r.number("originalHeight", &oh))
            return false;
        f->rect = Rect(x, y, w, h);
        f->offset = Vec2(ox, oy);
        // Some exporters write the original size negative; only its magnitude means anything.
        f->sourceSize = Size(std::fabs(ow), std::fabs(oh));
        return true;
    }
    if (format == 3) {
        if (!r.vector("textureRect", v, 4)) return false;
        f->rect = Rect(v[0], v[1], v[2], v[3]);
        // When present, this size replaces the one in the rectangle: textureRect "{{2,4},{30,40}}"
        // with spriteSize "{28,36}" gives a 28 by 36 rectangle at 2,4.
        if (r.has("spriteSize")) {
            if (!r.vector("spriteSize", v, 2)) return false;
            f->rect.size = Size(v[0], v[1]);
        }
        if (!r.vector("spriteOffset", v, 2)) return false;
        f->offset = Vec2(v[0], v[1]);
        if (!r.vector("spriteSourceSize", v, 2)) return false;
        f->sourceSize = Size(v[0], v[1]);
        f->rotated = r.flag("textureRotated", false);
        return r.strings("aliases", &f->aliases);
    }
    // Formats 1 and 2 share their keys; only format 2 may rotate.
    if (!r.vector("frame", v, 4)) return false;
    f->rect = Rect(v[0], v[1], v[2], v[3]);
    if (!r.vector("offset", v, 2)) return false;
    f->offset = Vec2(v[0], v[1]);
    if (!r.vector("sourceSize", v, 2)) return false;
    f->sourceSize = Size(v[0], v[1]);
    f->rotated = format == 2 && r.flag("rotated", false);
    return true;
}

// A frame written without a format in its metadata is recognised by its keys.
int guessFormat(const FrameReader& r) {
    // The order matters only for dictionaries mixing layouts: textureRect wins over frame. Format
    // 0 is the fallback, so a dictionary with none of these keys is then reported as missing "x".
    if (r.has("textureRect")) return 3;
    if (r.has("frame")) return r.has("rotated") ? 2 : 1;
    return 0;
}

std::optional<SheetSpec> fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

}  // namespace

std::optional<SheetSpec> parseSpriteSheet(std::string_view plistText, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(plistText.data(), plistText.size(), pugi::parse_default);
    if (!parsed) return fail(error, std::string("not a property list: ") + parsed.description());
    pugi::xml_node root = doc.child("plist").child("dict");
    if (!root) return fail(error, "not a property list: no <plist><dict>");
    pugi::xml_node frames = dictValue(root, "frames");
    if (!frames || std::string_view(frames.name()) != "dict") return fail(error, "no 'frames' dictionary");

    SheetSpec sheet;
    // Stays -1 when the metadata names no format, which makes the loop below guess for each frame
    // separately.
    int format = -1;
    if (pugi::xml_node meta = dictValue(root, "metadata"); meta && std::string_view(meta.name()) == "dict") {
        if (pugi::xml_node f = dictValue(meta, "format")) {
            // A format element with no text also yields -1 here and is refused, unlike an absent
            // one.
            format = f.text().as_int(-1);
            if (format < 0 || format > 3)
                return fail(error, "unsupported sheet format " + std::string(f.text().get()));
        }
        pugi::xml_node tex = dictValue(meta, "realTextureFileName");
        if (!tex) tex = dictValue(meta, "textureFileName");
        if (tex) sheet.textureFile = tex.text().get();
        if (pugi::xml_node size = dictValue(meta, "size")) {
            float v[2];
            if (!parseNumbers(size.text().get(), v, 2))
                return fail(error, "metadata 'size' is not a {w,h} pair");
            sheet.textureSize = Size(v[0], v[1]);
        }
    }

    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node dict = key.next_sibling();
        std::string name = key.text().get();
        if (!dict || std::string_view(dict.name()) != "dict")
            return fail(error, "frame '" + name + "' is not a dictionary");
        // The reader takes its own copy of the name, so it must be built before the name is moved
        // into the frame; later messages use frame.name.
        FrameReader reader(dict, name);
        FrameSpec frame;
        frame.name = std::move(name);
        if (!readFrame(reader, format >= 0 ? format : guessFormat(reader), &frame))
            return fail(error, reader.error());
        if (frame.rect.size.width < 0 || frame.rect.size.height < 0)
            return fail(error, "frame '" + frame.name + "' has a negative size");
        if (!withinSheet(frame))
            return fail(error, "frame '" + frame.name + "' has a number beyond " +
                                   std::to_string(int(kMaxSheetNumber)) + " points");
        sheet.frames.push_back(std::move(frame));
    }
    return sheet;
}

std::optional<SheetSpec> loadSpriteSheetAsset(std::string_view name) {
    auto text = readAsset(name);
    if (!text) return std::nullopt;
    std::string error;
    auto sheet = parseSpriteSheet(*text, &error);
    if (!sheet) {
        logLine("Sprite sheet not loaded: %.*s: %s", int(name.size()), name.data(), error.c_str());
        return std::nullopt;
    }
    if (sheet->textureFile.empty()) {
        std::string own(name);
        size_t dot = own.rfind('.');
        size_t slash = own.rfind('/');
        // The dot must come after the last slash to count as an extension: "ui/menu.plist" becomes
        // "ui/menu.png", while "v1.2/menu" keeps its folder and becomes "v1.2/menu.png".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) own.resize(dot);
        sheet->textureFile = own + ".png";
    } else {
        sheet->textureFile = siblingName(name, sheet->textureFile);
    }
    return sheet;
}

}  // namespace wisp
