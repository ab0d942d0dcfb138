// Checks the drawn art in the build's asset folder against the art manifests:
// every listed file exists, every sheet is well formed, animations keep one
// canvas size, and a few pixel probes catch empty or misplaced drawings.
#include "common/manifest.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// WOBBET_ASSETS names the folder under test; without it "assets" is looked up relative to the
// directory the test is run from.
fs::path assetDir() {
    const char* dir = std::getenv("WOBBET_ASSETS");
    return dir ? fs::path(dir) : fs::path("assets");
}

// ART_MANIFEST_FILES is a macro that must be defined as a string of paths joined by '|'. Empty
// items are dropped, so a leading, doubled or trailing separator adds no empty path.
std::vector<fs::path> manifestFiles() {
    std::vector<fs::path> files;
    std::stringstream list(ART_MANIFEST_FILES);
    std::string item;
    while (std::getline(list, item, '|'))
        if (!item.empty()) files.emplace_back(item);
    return files;
}

// What the manifests promise, sorted by kind. The tests below loop over these sets, so an asset
// that no manifest lists is not looked at by those loops.
struct Manifest {
    std::set<std::string> images, files, sheets;
    std::map<std::string, std::set<std::string>> frames;  // sheet -> frame names
};

// Entries as artgen's own reader gives them: "image X", "frame SHEET NAME", ...
Manifest readManifests() {
    Manifest m;
    // One set is handed to the reader for every manifest and sorted out after the loop, so an
    // entry listed twice counts once. A manifest that cannot be read is recorded as a failure and
    // the loop goes on with the next.
    std::set<std::string> entries;
    for (const auto& file : manifestFiles()) {
        std::string error;
        EXPECT_TRUE(art::readManifest(file, &entries, &error)) << error;
    }
    for (const std::string& e : entries) {
        std::istringstream words(e);
        std::string kind, a, b;
        // Fields end at white space: a frame entry fills kind, a and b, while an image entry
        // leaves b empty. A kind that no branch below names is passed over.
        words >> kind >> a >> b;
        if (kind == "image")
            m.images.insert(a);
        else if (kind == "file")
            m.files.insert(a);
        else if (kind == "sheet")
            m.sheets.insert(a);
        else if (kind == "frame")
            m.frames[a].insert(b);
    }
    return m;
}

// Read on the first call, from inside a running test, so a reading failure is charged to whichever
// test asks first. Later tests in the same run share the result.
const Manifest& manifest() {
    static const Manifest m = readManifests();
    return m;
}

// ---------------------------------------------------------------- images

struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // straight ARGB
    bool ok() const { return w > 0 && h > 0; }
    // Pixels lie row after row. Outside the picture the answer is 0, which is clear black: an
    // alpha probe past the edge finds nothing drawn, but a test that compares colours sees black
    // there.
    uint32_t at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : px[y * w + x]; }
    int alpha(int x, int y) const { return static_cast<int>(at(x, y) >> 24); }
};

// Decodes a PNG through cairo and undoes its premultiplied alpha, so that colours can be compared
// whatever their opacity. A file that cannot be read gives a 0 x 0 image, for which ok() is false.
Image loadPng(const fs::path& file) {
    Image img;
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(s);
        img.w = cairo_image_surface_get_width(s);
        img.h = cairo_image_surface_get_height(s);
        // Rows are stride bytes apart, which may be more than 4 * w, so the start of a row is
        // found through the byte pointer and not by counting pixels.
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        // Cairo leaves the top byte of an RGB24 pixel undefined, so a picture without alpha gets
        // 255 for it below.
        bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
        img.px.resize(static_cast<size_t>(img.w) * img.h);
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
                uint32_t a = alpha ? p >> 24 : 255;
                // Cairo stores colour times alpha: a stored 64 at alpha 128 becomes 64 * 255 / 128
                // = 127. Alpha 0 gives 0 and avoids the division, and the cap keeps a channel from
                // spilling into the next one's bits.
                auto un = [&](int shift) { return a ? std::min(255u, ((p >> shift) & 255) * 255 / a) : 0u; };
                img.px[y * img.w + x] = (a << 24) | (un(16) << 16) | (un(8) << 8) | un(0);
            }
    }
    // Cairo returns a surface object even when loading fails, so it is released on both paths.
    cairo_surface_destroy(s);
    return img;
}

// Decodes a picture on first use and keeps it for the rest of the run, a failed load included.
// Nothing is removed from the cache, so the returned reference stays good while other pictures are
// loaded.
const Image& image(const std::string& asset) {
    static std::map<std::string, std::unique_ptr<Image>> cache;
    auto& slot = cache[asset];
    if (!slot) slot = std::make_unique<Image>(loadPng(assetDir() / asset));
    return *slot;
}

// Sum of the differences in red, green and blue, from 0 to 765; alpha is left out, so colours may
// be written without it. Cream 0xf4ead6 against black is 244 + 234 + 214 = 692.
int colourDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    return d;
}

// ---------------------------------------------------------------- sheets

struct Frame {
    int x = 0, y = 0, w = 0, h = 0;  // in the texture
    int offX = 0, offY = 0;          // centre offset, y up
    int srcW = 0, srcH = 0;          // untrimmed size
    std::string canonical;           // the frame that holds the pixels (differs for aliases)
};

// One parsed sprite sheet. An empty error means it was read and passed the parser's own checks;
// after an error the frames may be incomplete. Aliases stand in frames under their own names.
struct Sheet {
    std::string error;
    std::string texture;
    int texW = 0, texH = 0, format = 0;
    std::map<std::string, Frame> frames;
};

// Reads "{96,128}" as 96 and 128. The result is false unless both numbers convert, and *a may have
// been written by then.
bool parsePair(const std::string& s, int* a, int* b) { return std::sscanf(s.c_str(), "{%d,%d}", a, b) == 2; }

// Reads a sheet's plist into a Sheet. Unreadable XML or numbers end the reading at once; the other
// faults are noted and reading goes on, so the last one noted is the one reported.
Sheet parseSheet(const std::string& plistAsset) {
    Sheet sheet;
    pugi::xml_document doc;
    if (!doc.load_file((assetDir() / plistAsset).c_str())) {
        sheet.error = "cannot parse";
        return sheet;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    // A plist dictionary is a flat run of siblings, key then value, so a value is the node right
    // after its key. A missing key gives pugixml's null node, whose text and name are empty, so
    // lookups can be chained without a check at each step.
    auto valueOf = [](pugi::xml_node dict, const char* key) {
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
            if (std::string(k.text().get()) == key) return k.next_sibling();
        return pugi::xml_node();
    };
    pugi::xml_node meta = valueOf(root, "metadata");
    sheet.format = valueOf(meta, "format").text().as_int();
    sheet.texture = valueOf(meta, "textureFileName").text().get();
    // The result is not checked here: a missing size leaves 0 x 0, and
    // FramesLieInsideTheirTextures then finds it different from the real texture.
    parsePair(valueOf(meta, "size").text().get(), &sheet.texW, &sheet.texH);
    pugi::xml_node frames = valueOf(root, "frames");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        std::string name = k.text().get();
        pugi::xml_node d = k.next_sibling("dict");
        Frame f;
        f.canonical = name;
        int sw = 0, sh = 0;
        // The rectangle is nested, as in "{{2,4},{80,90}}" for x 2, y 4, width 80, height 90.
        // Offset and sizes are plain pairs. One number short in any of the four and the sheet is
        // given up, naming the frame.
        if (std::sscanf(valueOf(d, "textureRect").text().get(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w,
                        &f.h) != 4 ||
            !parsePair(valueOf(d, "spriteOffset").text().get(), &f.offX, &f.offY) ||
            !parsePair(valueOf(d, "spriteSize").text().get(), &sw, &sh) ||
            !parsePair(valueOf(d, "spriteSourceSize").text().get(), &f.srcW, &f.srcH)) {
            sheet.error = "bad numbers in frame " + name;
            return sheet;
        }
        if (sw != f.w || sh != f.h) sheet.error = "spriteSize differs from textureRect in " + name;
        // A plist boolean is an empty element, so its value is the element's name. A missing key
        // has an empty name and is refused too. The probes below map canvas to texture without
        // turning, so they depend on this.
        if (std::string(valueOf(d, "textureRotated").name()) != "false")
            sheet.error = "rotated frame " + name;
        // emplace keeps the first entry and reports false for a name already there, which is how a
        // repeated frame is noticed.
        if (!sheet.frames.emplace(name, f).second) sheet.error = "frame listed twice: " + name;
        // An alias gets a copy of the whole Frame, canonical name included, so looking it up leads
        // to the same pixels and the animation test can tell it from a separate drawing.
        for (pugi::xml_node a : valueOf(d, "aliases").children("string"))
            if (!sheet.frames.emplace(a.text().get(), f).second)
                sheet.error = std::string("alias listed twice: ") + a.text().get();
    }
    return sheet;
}

// Parsed once per sheet and kept for the run with its error. Pointers to its frames therefore stay
// good, which the animation test relies on.
const Sheet& sheet(const std::string& plist) {
    static std::map<std::string, std::unique_ptr<Sheet>> cache;
    auto& slot = cache[plist];
    if (!slot) slot = std::make_unique<Sheet>(parseSheet(plist));
    return *slot;
}

// The texture name is relative to the plist's own folder: "SpriteSheet/a.plist" with texture
// "a.png" gives "SpriteSheet/a.png".
std::string texturePath(const std::string& plist) {
    return (fs::path(plist).parent_path() / sheet(plist).texture).string();
}

// Alpha (0..255) of the untrimmed frame at (x, y), pixels from its top-left corner.
int frameAlpha(const std::string& plist, const std::string& name, int x, int y) {
    const Sheet& s = sheet(plist);
    auto it = s.frames.find(name);
    if (it == s.frames.end()) {
        // The -1 would satisfy a probe for a clear pixel, but the failure recorded here already
        // fails the test.
        ADD_FAILURE() << "no frame " << name << " in " << plist;
        return -1;
    }
    const Frame& f = it->second;
    // The offset runs between the centres of the trimmed and untrimmed boxes, so the left margin
    // is (srcW - w) / 2 + offX, doubled to halve just once. With srcW 96, w 80 and offX 3 it is (6
    // + 96 - 80) / 2 = 11. The offset's y points up while rows count down, hence the minus: srcH
    // 96, h 90, offY 2 gives 1.
    int trimX = (2 * f.offX + f.srcW - f.w) / 2, trimY = (f.srcH - f.h - 2 * f.offY) / 2;
    // A point in the trimmed margin is clear by definition. Reading the texture there would give
    // whatever frame is packed next to this one.
    if (x < trimX || y < trimY || x >= trimX + f.w || y >= trimY + f.h) return 0;
    return image(texturePath(plist)).alpha(f.x + x - trimX, f.y + y - trimY);
}

// The same trim arithmetic as frameAlpha without its box test, so it is meant for points on the
// drawing itself. An unknown frame name throws from at(), which ends the test as failed.
uint32_t frameColour(const std::string& plist, const std::string& name, int x, int y) {
    const Frame& f = sheet(plist).frames.at(name);
    int trimX = (2 * f.offX + f.srcW - f.w) / 2, trimY = (f.srcH - f.h - 2 * f.offY) / 2;
    return image(texturePath(plist)).at(f.x + x - trimX, f.y + y - trimY);
}

// The animation a frame belongs to: its name with the last run of digits blanked.
std::string animationOf(const std::string& name) {
    // "gateDoor_c00_00009.png" becomes "gateDoor_c00_#.png": the last number is the frame index,
    // while the earlier one stays and keeps the colours apart. A name without digits is left as it
    // is and forms a group of its own.
    static const std::regex lastNumber("([0-9]+)([^0-9]*)$");
    return std::regex_replace(name, lastNumber, "#$2");
}

const char* const kBall = "SpriteSheet/ball_spritesheet.plist";
const char* const kGate = "SpriteSheet/gate_spritesheet.plist";
const char* const kFast = "SpriteSheet/fastway_star_spritesheet.plist";
const char* const kTrap = "SpriteSheet/trap_spritesheet.plist";
const char* const kMenu = "SpriteSheet/game_menu.plist";

// ---------------------------------------------------------------- tests

TEST(ArtManifest, EveryEntryIsInTheAssetFolder) {
    const Manifest& m = manifest();
    // With no sheets listed the loops below would pass without having checked anything.
    ASSERT_FALSE(m.sheets.empty());
    for (const auto& f : m.files) EXPECT_TRUE(fs::is_regular_file(assetDir() / f)) << f;
    for (const auto& i : m.images) {
        // Stops here for a missing file, so that a file absent from the folder and a file that is
        // no PNG give different messages.
        ASSERT_TRUE(fs::is_regular_file(assetDir() / i)) << i;
        EXPECT_TRUE(image(i).ok()) << i << " is not a readable PNG";
    }
    for (const auto& s : m.sheets) {
        ASSERT_TRUE(fs::is_regular_file(assetDir() / s)) << s;
        EXPECT_TRUE(sheet(s).error.empty()) << s << ": " << sheet(s).error;
    }
    for (const auto& [s, names] : m.frames) {
        // Frames are listed apart from their sheet, so a sheet name mistyped in a frame entry
        // shows up here. The check runs one way: a frame in the sheet that no manifest lists is
        // accepted.
        EXPECT_TRUE(m.sheets.count(s)) << "frames of " << s << " but no sheet entry";
        for (const auto& n : names) EXPECT_TRUE(sheet(s).frames.count(n)) << s << " lacks " << n;
    }
}

TEST(ArtSheets, FramesLieInsideTheirTextures) {
    for (const auto& s : manifest().sheets) {
        const Sheet& sh = sheet(s);
        // The rest of the loop reads the parsed numbers, which mean nothing after a failed parse.
        ASSERT_TRUE(sh.error.empty()) << s << ": " << sh.error;
        EXPECT_EQ(sh.format, 3) << s;
        const Image& tex = image(texturePath(s));
        ASSERT_TRUE(tex.ok()) << s << ": texture " << sh.texture;
        EXPECT_EQ(tex.w, sh.texW) << s;
        EXPECT_EQ(tex.h, sh.texH) << s;
        EXPECT_LE(std::max(tex.w, tex.h), 2048) << s;
        for (const auto& [name, f] : sh.frames) {
            EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= tex.w &&
                        f.y + f.h <= tex.h)
                << s << " " << name;
            // The trimmed box must lie inside the untrimmed one.
            EXPECT_LE(2 * std::abs(f.offX) + f.w, f.srcW) << s << " " << name;
            // This keeps both margins computed in frameAlpha from going negative. With 96
            // untrimmed and 80 trimmed rows an offset of 8 just fits (16 + 80 = 96), while 9 gives
            // 98 and fails.
            EXPECT_LE(2 * std::abs(f.offY) + f.h, f.srcH) << s << " " << name;
        }
    }
}

TEST(ArtSheets, EachAnimationKeepsOneCanvasAndMoves) {
    for (const auto& s : manifest().sheets) {
        std::map<std::string, std::vector<const Frame*>> animations;
        // Grouped by name pattern, aliases included, since an alias is a step of the animation
        // like the others.
        for (const auto& [name, f] : sheet(s).frames) animations[animationOf(name)].push_back(&f);
        for (const auto& [anim, frames] : animations) {
            std::set<std::pair<int, int>> sizes;
            // Drawings are told apart by canonical name and not by pixels, so aliases of one frame
            // count as one drawing.
            std::set<std::string> drawings;
            for (const Frame* f : frames) {
                sizes.insert({f->srcW, f->srcH});
                drawings.insert(f->canonical);
            }
            EXPECT_EQ(sizes.size(), 1u)
                << s << ": frames of " << anim << " differ in size, so they would jump";
            // One or two frames may share a drawing; from three on, a group made wholly of aliases
            // of a single frame is taken for an animation that stands still.
            if (frames.size() >= 3) {
                EXPECT_GT(drawings.size(), 1u) << s << ": " << anim << " never changes";
            }
        }
    }
}

// Holds groups of frames to fixed untrimmed sizes. The sizes are those before trimming, so
// repacking a sheet does not disturb the test, while a drawing made on another canvas does.
TEST(LevelArt, FramesHaveTheirCanvasSizes) {
    struct Case {
        const char* sheet;
        const char* pattern;  // regular expression over frame names
        int w, h;
    };
    const Case cases[] = {
        {kBall, "Ball_.*|boss_(hit|melt)_ball_.*", 96, 96},
        {kGate, "gateDoor_c.*", 128, 112},
        {kGate, "(gate|bridge)Press_c.*", 72, 72},
        {kGate, "bridge_c.*", 96, 160},
        {kFast, "fast_way_.*", 88, 88},
        {kFast, "stars_.*", 96, 128},
        {kFast, "senseArea_jump_.*", 64, 64},
        {kFast, "senseArea_power_.*", 112, 112},
        {kFast, "wave[56]_.*", 160, 64},
        {kTrap, "trap_(steady|actor|enemy|transparents).*", 160, 200},
        {kTrap, "trap_indicator_.*", 96, 96},
        {kMenu, "levelBtn.*", 132, 132},
        {kMenu, "level(Close|Pause|ZoomBtn_).*", 96, 96},
        {kMenu, "levelIndicator.*", 128, 128},
        {kMenu, "char_pointer.*", 80, 80},
        {kMenu, "hintsArrow_.*", 120, 240},
    };
    for (const auto& c : cases) {
        std::regex re(c.pattern);
        int matched = 0;
        for (const auto& [name, f] : sheet(c.sheet).frames) {
            // regex_match needs the whole name to fit, which is why the patterns end in ".*".
            if (!std::regex_match(name, re)) continue;
            ++matched;
            EXPECT_EQ(f.srcW, c.w) << name;
            EXPECT_EQ(f.srcH, c.h) << name;
        }
        // A pattern that fits no frame would check nothing, so renamed frames fail here instead of
        // dropping out of the test unnoticed.
        EXPECT_GT(matched, 0) << c.pattern;
    }
    // Order matters: stage 3's picture is 672 x 840 and must meet its own prefix before the
    // general one, which asks for 672 x 756. Prefixes are matched at the start of the name, so the
    // copies under lang/ are not measured here; LanguageArt compares them with their originals.
    const struct {
        const char* prefix;
        int w, h;
    } images[] = {{"Images/Instruction/", 760, 480},
                  {"Images/levels/level_top_light", 960, 640},
                  {"Tilemaps/tiles/stage3_tiles", 8 * 84, 10 * 84},  // and a row of crowns
                  {"Tilemaps/tiles/", 8 * 84, 9 * 84}};              // 8 x 9 tiles of 84 pixels
    // Each image by the first prefix it has.
    for (const auto& name : manifest().images)
        for (const auto& i : images)
            if (name.rfind(i.prefix, 0) == 0) {
                EXPECT_EQ(image(name).w, i.w) << name;
                EXPECT_EQ(image(name).h, i.h) << name;
                break;
            }
}

TEST(LevelArt, PixelProbesFindTheDrawingsWhereTheGameAnchorsThem) {
    // A point on a frame's untrimmed canvas, counted from the top left, and whether something must
    // be drawn there. For a 96 x 96 ball the centre is (48, 48).
    struct Probe {
        const char* sheet;
        const char* frame;
        int x, y;
        bool opaque;  // alpha above 200, or else below 30
    };
    const Probe probes[] = {
        {kBall, "Ball_00000.png", 48, 48, true},  // ball centred on its canvas
        {kBall, "Ball_00000.png", 4, 4, false},
        {kBall, "Ball_melt_00000.png", 48, 48, true},
        {kBall, "Ball_melt_00018.png", 48, 48, false},  // melted away at the end
        {kTrap, "trap_steady.png", 80, 150, true},      // pond 25 points below the centre
        {kTrap, "trap_steady.png", 80, 30, false},
        {kTrap, "trap_steady_fly.png", 80, 80, true},  // plant head above its base
        {kTrap, "trap_transparents.png", 80, 100, false},
        {kTrap, "trap_actor_00015.png", 80, 118, false},   // the cloud is gone at the end
        {kGate, "gateDoor_c00_00000.png", 64, 50, true},   // closed door
        {kGate, "gateDoor_c00_00009.png", 64, 50, false},  // sunk into the ground
        {kGate, "bridge_c00_00000.png", 48, 80, false},    // no deck before it opens
        {kGate, "bridge_c00_00011.png", 48, 80, true},
        {kFast, "stars_00000.png", 48, 64, true},       // star on its anchor
        {kMenu, "hintsArrow_0017.png", 60, 116, true},  // arrow tip rests on the anchor
        {kMenu, "hintsArrow_0017.png", 60, 200, false},
        {kMenu, "char_pointer0001.png", 40, 40, true},     // tap marker on the tapped spot
        {kMenu, "levelIndicator0001.png", 64, 118, true},  // tip points down at rotation 0
        {kMenu, "levelIndicator0001.png", 64, 6, false},
    };
    for (const auto& p : probes) {
        int a = frameAlpha(p.sheet, p.frame, p.x, p.y);
        // An alpha from 30 to 200 satisfies neither kind of probe, so a point on a soft edge fails
        // whichever way it was listed.
        if (p.opaque) {
            EXPECT_GT(a, 200) << p.frame << " at " << p.x << "," << p.y;
        } else {
            EXPECT_LT(a, 30) << p.frame << " at " << p.x << "," << p.y;
        }
    }
}

// For six keys, the gate plate must match both its door and its bridge plate in colour, and differ
// from the plates of the earlier keys.
TEST(LevelArt, PlatesAndGatesPairByColourAndEachKeyIsDistinct) {
    std::vector<uint32_t> plates;
    for (int k = 0; k < 6; ++k) {
        char plate[64], bridgePlate[64], gate[64];
        // Key 3 gives "gatePress_c03_00000.png", the first frame of that colour.
        std::snprintf(plate, sizeof plate, "gatePress_c%02d_00000.png", k);
        std::snprintf(bridgePlate, sizeof bridgePlate, "bridgePress_c%02d_00000.png", k);
        std::snprintf(gate, sizeof gate, "gateDoor_c%02d_00000.png", k);
        // Inside the raised button, clear of the symbol; and on the first bar of the door.
        uint32_t p = frameColour(kGate, plate, 23, 33);
        uint32_t b = frameColour(kGate, bridgePlate, 23, 33);
        uint32_t g = frameColour(kGate, gate, 28, 60);
        EXPECT_LT(colourDistance(p, g), 90) << "key " << k;
        EXPECT_LT(colourDistance(p, b), 90) << "key " << k;
        // Comparing with the earlier plates is enough to cover each pair once: 15 comparisons for
        // six keys. The plate joins the list after the loop, or it would be compared with itself.
        for (uint32_t other : plates) EXPECT_GT(colourDistance(p, other), 60) << "key " << k;
        plates.push_back(p);
    }
}

TEST(LevelArt, TutorialPicturesAreFilledAndDifferent) {
    // Holds whole pixel arrays, so a page is a repeat when it matches an earlier one exactly; a
    // single changed pixel makes it a different page.
    std::set<std::vector<uint32_t>> seen;
    for (int k = 1; k <= 14; ++k) {
        std::string name = art::formatFrame("Images/Instruction/instruction_%03d.png", k);
        const Image& img = image(name);
        ASSERT_TRUE(img.ok()) << name;
        EXPECT_GT(img.alpha(img.w / 2, img.h / 2), 200) << name;
        EXPECT_TRUE(seen.insert(img.px).second) << name << " repeats an earlier page";
    }
}

// A picture with words has a copy in each other caption language's folder, found before the
// English one: every folder holds the same set, each copy stands in for an English original
// of the same size (the game places both alike), and its words differ from the English ones.
TEST(LanguageArt, EveryTranslatedPictureAndSheetMatchesItsOriginal) {
    const std::string kFolders[] = {"lang/tc/", "lang/sc/", "lang/kr/", "lang/jp/"};
    std::map<std::string, std::set<std::string>> byFolder;  // folder -> names without it
    // Splits "lang/tc/Images/a.png" into "lang/tc/" and "Images/a.png". When no folder fits it
    // returns false and leaves both outputs as they were, so the callers assert on the result
    // before using them.
    auto split = [&](const std::string& entry, std::string* folder, std::string* base) {
        for (const std::string& f : kFolders)
            if (entry.rfind(f, 0) == 0) {
                *folder = f;
                *base = entry.substr(f.size());
                return true;
            }
        return false;
    };
    std::string folder, base;
    for (const std::string& name : manifest().images) {
        if (name.rfind("lang/", 0) != 0) continue;
        ASSERT_TRUE(split(name, &folder, &base)) << name << " is in no caption language's folder";
        byFolder[folder].insert(base);
        // The original must be in the manifest as well, not merely on the disk.
        ASSERT_TRUE(manifest().images.count(base)) << name << " has no English original";
        const Image& copy = image(name);
        const Image& original = image(base);
        ASSERT_TRUE(copy.ok() && original.ok()) << name;
        EXPECT_EQ(copy.w, original.w) << name;
        EXPECT_EQ(copy.h, original.h) << name;
        // Sizes match by now, so equal arrays mean the English picture was copied without being
        // translated.
        EXPECT_NE(copy.px, original.px) << name << " is the English picture";
    }
    for (const std::string& plist : manifest().sheets) {
        if (plist.rfind("lang/", 0) != 0) continue;
        ASSERT_TRUE(split(plist, &folder, &base)) << plist << " is in no caption language's folder";
        byFolder[folder].insert(base);
        const Sheet& copy = sheet(plist);
        const Sheet& original = sheet(base);
        ASSERT_TRUE(copy.error.empty() && original.error.empty()) << plist;
        // Equal counts together with every original name being found below mean that both sheets
        // hold the same names, with no extra frame in the copy.
        ASSERT_EQ(copy.frames.size(), original.frames.size()) << plist;
        for (const auto& [name, f] : original.frames) {
            auto it = copy.frames.find(name);
            ASSERT_NE(it, copy.frames.end()) << plist << " lacks " << name;
            EXPECT_EQ(it->second.srcW, f.srcW) << plist << " " << name;
            EXPECT_EQ(it->second.srcH, f.srcH) << plist << " " << name;
        }
    }
    // Must come before the comparison below, where operator[] would quietly create an empty set
    // for a folder that has no entries.
    ASSERT_EQ(byFolder.size(), 4u) << "a caption language has no pictures of its own";
    // Comparing each folder with one of them is enough to show that the four sets are equal.
    for (const std::string& f : kFolders) EXPECT_EQ(byFolder[f], byFolder["lang/tc/"]) << f;
    // Equal sets could still all lack the tutorial pages; this asks for one of them by name.
    EXPECT_TRUE(byFolder["lang/kr/"].count("Images/Instruction/instruction_001.png"));
}

// A stage's tile set as its .tsx file describes it. Tile ids count from 0 along the rows of the
// picture, so a tile's column is id % columns and its row is id / columns.
struct TileSet {
    int columns = 0, count = 0, tileW = 0, imageW = 0, imageH = 0;
    std::map<std::string, int> ids;
    std::set<std::string> kinds;
    std::set<int> overlays;  // ids of tiles drawn over the map, clear between their leaves
    std::string error;
};

// Loads one stage's description. Missing attributes read as 0 and are left for the tests to find,
// while a wrong picture, an empty name or a repeated name is noted in error.
TileSet readTileSet(int stage) {
    TileSet ts;
    pugi::xml_document doc;
    if (!doc.load_file((assetDir() / art::formatFrame("Tilemaps/tiles/stage%d_tiles.tsx", stage)).c_str())) {
        ts.error = "cannot parse";
        return ts;
    }
    pugi::xml_node set = doc.child("tileset");
    ts.columns = set.attribute("columns").as_int();
    ts.count = set.attribute("tilecount").as_int();
    ts.tileW = set.attribute("tilewidth").as_int();
    ts.imageW = set.child("image").attribute("width").as_int();
    ts.imageH = set.child("image").attribute("height").as_int();
    if (std::string(set.child("image").attribute("source").as_string()) !=
        art::formatFrame("stage%d_tiles.png", stage))
        ts.error = "wrong image source";
    for (pugi::xml_node t : set.children("tile")) {
        std::string name, kind;
        for (pugi::xml_node p : t.child("properties").children("property")) {
            if (std::string(p.attribute("name").as_string()) == "name")
                name = p.attribute("value").as_string();
            if (std::string(p.attribute("name").as_string()) == "kind")
                kind = p.attribute("value").as_string();
        }
        // The empty test comes first, so a nameless tile is not added to ids. That keeps the
        // number of ids equal to the number of properly named tiles.
        if (name.empty() || !ts.ids.emplace(name, t.attribute("id").as_int()).second)
            ts.error = "empty or repeated name " + name;
        // Overlay tiles are kept out of kinds, so that the same list of kinds is expected of
        // stages with and without them. A tile without a kind adds an empty string, which that
        // comparison then refuses.
        if (kind == "overlay")
            ts.overlays.insert(t.attribute("id").as_int());
        else
            ts.kinds.insert(kind);
    }
    return ts;
}

// ---------------------------------------------------------------- words on screen buttons and pages

const char* const kCaptionFolders[] = {"", "lang/tc/", "lang/sc/", "lang/kr/", "lang/jp/"};

// The concept pages are drawn at 0.85 in the middle of the screen, with the page dots laid over
// their bottom left corner at (20, 35): the words of the page stay out from under the dots.
TEST(ConceptArt, ThePageDotsCoverNoWordsOfAnyPage) {
    constexpr double kPageScale = 0.85, kContentScale = 2;
    const Image& dot = image("Images/ConceptArts/concept_art_indicator.png");
    ASSERT_TRUE(dot.ok());
    const double dotSide = dot.w / kContentScale * 0.85;
    // The strip of dots in screen points, y up: five steps of 10 from the first dot to the sixth,
    // plus the width of one dot.
    const double left = 20, bottom = 35, right = 20 + 10 * 5 + dotSide, top = 35 + dotSide;
    for (const char* folder : kCaptionFolders) {
        for (int page = 1; page <= 6; ++page) {
            char name[96];
            std::snprintf(name, sizeof name, "%sImages/ConceptArts/concept_art_%03d.png", folder, page);
            SCOPED_TRACE(name);
            const Image& art = image(name);
            ASSERT_TRUE(art.ok());
            // About 2.35 image pixels to a screen point (2 / 0.85). The page's middle lies at
            // (240, 160), so the strip's left edge at 20 is 220 points, some 518 image pixels,
            // left of the picture's middle.
            const double perPoint = kContentScale / kPageScale;  // image pixels per screen point
            auto px = [&](double sx) { return static_cast<int>(art.w / 2 + (sx - 240) * perPoint); };
            auto py = [&](double sy) { return static_cast<int>(art.h / 2 - (sy - 160) * perPoint); };
            // Ink: the notes' dark blue and red, far from the paper's cream.
            int ink = 0;
            // py turns y over, so the strip's top is the smaller row and the loop runs downwards,
            // with two pixels to spare on each side. The strip has to lie inside the picture: at()
            // gives 0 outside it, which is 692 from the cream and would count as ink.
            for (int y = py(top) - 2; y <= py(bottom) + 2; ++y)
                for (int x = px(left) - 2; x <= px(right) + 2; ++x)
                    if (colourDistance(art.at(x, y), 0xf4ead6) > 260) ++ink;
            EXPECT_EQ(ink, 0);
        }
    }
}

// The play button: its triangle, then air, then the word, in every language.
TEST(MenuArt, ThePlayButtonsTriangleStandsClearOfItsWord) {
    for (const char* folder : kCaptionFolders) {
        const std::string plist = std::string(folder) + "SpriteSheet/game_menu_menuTitle.plist";
        for (int f = 1; f <= 4; ++f) {
            char frame[32];
            std::snprintf(frame, sizeof frame, "menuPlayBtn%04d.png", f);
            SCOPED_TRACE(plist + " " + frame);
            const Frame& fr = sheet(plist).frames.at(frame);
            // One row is scanned from left to right: triangle, pill, then the word's outline or
            // its white.
            const int y = fr.srcH / 2;  // the row of the triangle's tip
            auto white = [&](int x) {
                uint32_t c = frameColour(plist, frame, x, y);
                return ((c >> 16) & 255) > 200 && ((c >> 8) & 255) > 200 && (c & 255) > 200;
            };
            auto outline = [&](int x) {
                return colourDistance(frameColour(plist, frame, x, y), 0x1f6a1a) < 90;
            };
            // The two white loops leave x on the first pixel after the triangle, where the count
            // of air begins. Should the triangle be missing, x reaches the width and the assertion
            // stops the test.
            int x = 0;
            while (x < fr.srcW && !white(x)) ++x;  // the triangle's base
            ASSERT_LT(x, fr.srcW);
            while (x < fr.srcW && white(x)) ++x;  // past its tip
            // If the triangle ends at 59 and the outline starts at 68, the air is 60 to 67, which
            // is 8 and enough; an outline at 65 leaves 5 and fails.
            int air = 0;
            while (x < fr.srcW && !white(x) && !outline(x)) ++x, ++air;
            EXPECT_GE(air, 6) << "pill pixels between the triangle and the word's outline";
        }
    }
}

// A caption too long for its button at a readable size goes on two lines instead of shrinking
// (the Japanese "concept art"); every line of every caption stays tall enough to read.
TEST(MenuArt, ExtrasCaptionsStayReadable) {
    const char* const suffixes[] = {"", "_tc", "_sc", "_kr", "_jp"};
    for (const char* suffix : suffixes) {
        for (int i = 0; i < 5; ++i) {
            char name[96];
            std::snprintf(name, sizeof name, "Images/MenuScene/extraBtn%02d%s.png", i, suffix);
            SCOPED_TRACE(name);
            const Image& item = image(name);
            ASSERT_TRUE(item.ok());
            // Rows of the caption's ink on the cream plate right of the icon, as bands of lines.
            std::vector<int> bands;
            // Consecutive rows with ink make one band, closed by the first row without. Ink on
            // rows 30 to 52 and 60 to 81 gives bands of 23 and 22, read as two lines of text.
            int run = 0;
            for (int y = 16; y <= 100; ++y) {
                bool ink = false;
                // One dark, opaque pixel is enough to mark the row, so the scan leaves the row at
                // the first one.
                for (int x = 116; x < 316 && !ink; ++x) {
                    uint32_t c = item.at(x, y);
                    const unsigned hi = std::max({(c >> 16) & 255u, (c >> 8) & 255u, c & 255u});
                    ink = (c >> 24) > 200 && hi < 190;
                }
                if (ink) {
                    ++run;
                } else if (run > 0) {
                    bands.push_back(run);
                    run = 0;
                }
            }
            // A band that reaches the last scanned row has no clear row after it to close it.
            if (run > 0) bands.push_back(run);
            // The Japanese caption of item 2 is the one expected to wrap; another caption that
            // wraps, or this one fitting on one line, changes the number of bands and fails.
            const bool twoLines = i == 2 && std::string(suffix) == "_jp";
            ASSERT_EQ(bands.size(), twoLines ? 2u : 1u);
            for (int band : bands) EXPECT_GE(band, 20) << "rows of a caption line";
        }
    }
}

TEST(TileSets, DescribeTheirImageAndNameEveryTile) {
    for (int stage = 1; stage <= 5; ++stage) {
        TileSet ts = readTileSet(stage);
        ASSERT_TRUE(ts.error.empty()) << stage << ": " << ts.error;
        const Image& img = image(art::formatFrame("Tilemaps/tiles/stage%d_tiles.png", stage));
        EXPECT_EQ(ts.tileW, 84);  // one physics metre (42 points) a tile
        EXPECT_EQ(ts.imageW, img.w);
        EXPECT_EQ(ts.imageH, img.h);
        EXPECT_EQ(ts.columns * ts.tileW, img.w);
        // Columns times rows of the picture: 8 * (756 / 84) = 72 tiles, or 8 * (840 / 84) = 80 for
        // stage 3 with its extra row.
        EXPECT_EQ(ts.count, ts.columns * (img.h / ts.tileW));
        // Names are unique in the map, so equal numbers mean that no tile was left without a name.
        EXPECT_EQ(static_cast<int>(ts.ids.size()), ts.count);
        EXPECT_EQ(ts.kinds, (std::set<std::string>{"ground", "path", "water", "wall", "decor"}));
        for (const char* must : {"ground", "path", "water", "wall", "wall_n", "water_inner_se", "path_sw"})
            EXPECT_TRUE(ts.ids.count(must)) << stage << " lacks " << must;
        // Stage 3 alone has crowns for its overlay layer.
        EXPECT_EQ(ts.overlays.empty(), stage != 3);
        for (const char* crown : {"crown_nw", "crown_se", "crown2_ne", "crown2_sw"})
            EXPECT_EQ(ts.ids.count(crown), stage == 3 ? 1u : 0u) << stage << " " << crown;
        // Every tile of the ground and the rows is opaque, so maps never show holes; an
        // overlay tile is clear at its corners and holds leaves around its crown's middle.
        for (int y = 0; y < img.h; y += 3)
            for (int x = 0; x < img.w; x += 3) {
                // From a pixel back to its tile: (100, 90) lies in column 1 of row 1, which is id
                // 9 with 8 columns. Steps of 3 divide 84 evenly, so each tile is sampled at the
                // same 28 x 28 points.
                int id = (y / ts.tileW) * ts.columns + x / ts.tileW;
                if (ts.overlays.count(id)) continue;
                ASSERT_EQ(img.alpha(x, y), 255) << stage << " at " << x << "," << y;
            }
        for (int id : ts.overlays) {
            int x0 = (id % ts.columns) * ts.tileW, y0 = (id / ts.columns) * ts.tileW;
            // The quarters of a crown stand side by side in one row of the picture: top left, top
            // right, bottom left, bottom right. Id 73 is in column 1, so qx is 1 and qy is 0, the
            // top right quarter.
            int qx = (id % ts.columns) % 2, qy = ((id % ts.columns) / 2) % 2;
            // The crown's middle is the corner this quarter shares with the other three.
            int mx = x0 + (qx ? 2 : ts.tileW - 3), my = y0 + (qy ? 2 : ts.tileW - 3);
            // The opposite corner, on the outside of the crown. For id 73 the tile starts at (84,
            // 756), the middle is probed at (86, 837) and this corner at (166, 757).
            int fx = x0 + (qx ? ts.tileW - 2 : 1), fy = y0 + (qy ? ts.tileW - 2 : 1);
            EXPECT_GT(img.alpha(mx, my), 200) << "tile " << id;
            EXPECT_EQ(img.alpha(fx, fy), 0) << "tile " << id;
        }
    }
}

// Compares the touching edges of tiles that meet in a map, so that paths, water and walls show no
// seams. The pairs are name endings added to the region's name; the empty ending is the region's
// plain inner tile.
TEST(TileSets, EdgeTilesJoinTheirNeighbours) {
    // Pairs that sit side by side in a map: (left, right) and (top, bottom).
    const std::pair<const char*, const char*> across[] = {
        {"_nw", "_n"}, {"_n", "_ne"},       {"_w", ""},          {"", "_e"},          {"_sw", "_s"},
        {"_s", "_se"}, {"_n", "_inner_nw"}, {"_inner_ne", "_n"}, {"_s", "_inner_sw"}, {"_inner_se", "_s"}};
    // Both tables need the same length: the loop below picks one of them with a conditional, which
    // works as an array just while their types agree.
    const std::pair<const char*, const char*> down[] = {
        {"_nw", "_w"}, {"_w", "_sw"},       {"_n", ""},          {"", "_s"},          {"_ne", "_e"},
        {"_e", "_se"}, {"_w", "_inner_nw"}, {"_e", "_inner_ne"}, {"_inner_sw", "_w"}, {"_inner_se", "_e"}};
    for (int stage = 1; stage <= 5; ++stage) {
        TileSet ts = readTileSet(stage);
        const Image& img = image(art::formatFrame("Tilemaps/tiles/stage%d_tiles.png", stage));
        // Top left pixel of a named tile: id 10 with 8 columns is column 2 of row 1, so (168, 84).
        // A name that is not in the set throws from at() and fails the test.
        auto origin = [&](const std::string& name) {
            int id = ts.ids.at(name);
            return std::pair<int, int>{(id % ts.columns) * ts.tileW, (id / ts.columns) * ts.tileW};
        };
        for (const char* region : {"path", "water", "wall"}) {
            for (int vertical = 0; vertical <= 1; ++vertical)
                for (const auto& [a, b] : vertical ? down : across) {
                    auto [ax, ay] = origin(std::string(region) + a);
                    auto [bx, by] = origin(std::string(region) + b);
                    int mismatched = 0, last = ts.tileW - 1;
                    for (int i = 0; i < ts.tileW; ++i) {
                        // For a vertical pair the last row of the upper tile meets the first row
                        // of the lower one; for a pair side by side the last column meets the
                        // first column.
                        uint32_t pa = vertical ? img.at(ax + i, ay + last) : img.at(ax + last, ay + i);
                        uint32_t pb = vertical ? img.at(bx + i, by) : img.at(bx, by + i);
                        mismatched += colourDistance(pa, pb) > 110;
                    }
                    // Integer division allows 8 of the 84 edge pixels to differ, which leaves room
                    // for small details that end at the border; a ninth fails.
                    EXPECT_LE(mismatched, ts.tileW / 10)
                        << "stage " << stage << ": " << region << a << " | " << region << b;
                }
        }
    }
}

}  // namespace
