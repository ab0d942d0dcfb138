/*
 * Checks the sprite sheet reader against plist files kept in the test data directory and against
 * small plists written inline. A file's text goes through load into a SheetSpec, and frame then
 * picks out single frames by name so that the same picture can be compared across sheet formats.
 * Failing input is checked through the error string the parser fills in. The last test goes
 * through the asset locator instead, with a temporary directory as its root, and looks at the
 * texture path and the log.
 */
#include "io/sprite_sheet.h"

#include "io/asset_locator.h"

#include "base/log.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>

using wisp::FrameSpec;
using wisp::SheetSpec;

namespace {

// The checks in here are EXPECTs, so a missing or broken file is reported but the caller still
// runs, with an empty SheetSpec. Callers therefore assert on the frame count or on a found frame
// before they use anything.
SheetSpec load(const std::string& file) {
    auto text = wisp::readFile(std::string(WOBBET_TEST_DATA) + "/sheets/" + file);
    EXPECT_TRUE(text) << file;
    std::string error;
    auto sheet = wisp::parseSpriteSheet(text.value_or(""), &error);
    EXPECT_TRUE(sheet) << file << ": " << error;
    return sheet.value_or(SheetSpec{});
}

// Searches by a frame's own name only, not by its aliases, and gives null when there is none. The
// pointer goes into sheet.frames, so the sheet must outlive it and its frames must not be changed
// meanwhile.
const FrameSpec* frame(const SheetSpec& sheet, const std::string& name) {
    for (const auto& f : sheet.frames)
        if (f.name == name) return &f;
    return nullptr;
}

TEST(SpriteSheet, FormatsTwoAndThreeGiveTheSameFrames) {
    SheetSpec two = load("hero_format2.plist");
    SheetSpec three = load("hero_format3.plist");
    EXPECT_EQ(two.textureFile, "hero.png");  // the real name wins over the "{v}" pattern
    EXPECT_EQ(three.textureFile, "hero.png");
    EXPECT_EQ(two.textureSize, wisp::Size(1024, 512));
    EXPECT_EQ(three.textureSize, two.textureSize);
    ASSERT_EQ(two.frames.size(), 3u);
    // The loop below only walks the first sheet's frames. The equal counts are what would show an
    // extra frame in the second one.
    ASSERT_EQ(three.frames.size(), 3u);
    for (const FrameSpec& a : two.frames) {
        const FrameSpec* b = frame(three, a.name);
        ASSERT_TRUE(b) << a.name;
        EXPECT_EQ(a.rect, b->rect) << a.name;
        EXPECT_EQ(a.rotated, b->rotated) << a.name;
        EXPECT_EQ(a.offset, b->offset) << a.name;
        EXPECT_EQ(a.sourceSize, b->sourceSize) << a.name;
    }
}

TEST(SpriteSheet, RotatedTrimmedAndAliasedFrame) {
    SheetSpec sheet = load("hero_format3.plist");
    const FrameSpec* f = frame(sheet, "hero_walk_00001.png");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->rotated);
    // The size is that of the upright picture, 120 x 249, even though the frame is stored turned.
    // It fits the 131 x 271 source, leaving 11 points across; the offset of -3.5 shifts the even
    // margins of 5.5 to 2 on the left and 9 on the right.
    EXPECT_EQ(f->rect, wisp::Rect(1, 1, 120, 249));
    EXPECT_EQ(f->offset, wisp::Vec2(-3.5f, 2));
    EXPECT_EQ(f->sourceSize, wisp::Size(131, 271));
    EXPECT_EQ(f->aliases, (std::vector<std::string>{"hero_idle_00000.png", "hero_idle_00001.png"}));
    EXPECT_FALSE(frame(sheet, "hero_shadow.png")->rotated);
}

TEST(SpriteSheet, FormatZeroFrames) {
    SheetSpec zero = load("hero_format0.plist");
    SheetSpec two = load("hero_format2.plist");
    // The format 0 sheet has two frames where the format 2 sheet has three, so the comparison runs
    // from the smaller sheet to the larger.
    ASSERT_EQ(zero.frames.size(), 2u);
    for (const FrameSpec& a : zero.frames) {
        const FrameSpec* b = frame(two, a.name);
        ASSERT_TRUE(b);
        EXPECT_EQ(a.rect, b->rect);
        EXPECT_EQ(a.offset, b->offset);
        EXPECT_EQ(a.sourceSize, b->sourceSize);  // a negative original height counts by its size
    }
}

TEST(SpriteSheet, FormatIsGuessedWhenMetadataIsMissing) {
    std::string text = R"(<plist><dict><key>frames</key><dict>
        <key>a.png</key><dict><key>frame</key><string>{{1,2},{3,4}}</string>
        <key>offset</key><string>{0,0}</string><key>rotated</key><true/>
        <key>sourceSize</key><string>{3,4}</string></dict>
        </dict></dict></plist>)";
    // A null error pointer is allowed. With no metadata there is neither a format number nor a
    // texture name, so the key names inside the frame have to settle the format and textureFile
    // stays empty.
    auto sheet = wisp::parseSpriteSheet(text, nullptr);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->frames.size(), 1u);
    EXPECT_TRUE(sheet->frames[0].rotated);
    EXPECT_EQ(sheet->frames[0].rect, wisp::Rect(1, 2, 3, 4));
    EXPECT_TRUE(sheet->textureFile.empty());
}

TEST(SpriteSheet, BadSheetsGiveOneLineErrors) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "not a property list"},
        {"<plist><dict><key>frames</key>", "not a property list"},
        {"<html/>", "no <plist><dict>"},
        {"<plist><dict><key>metadata</key><dict/></dict></plist>", "no 'frames'"},
        {"<plist><dict><key>frames</key><dict><key>a</key><string/></dict></dict></plist>",
         "not a dictionary"},
        {"<plist><dict><key>frames</key><dict><key>a</key></dict></dict></plist>", "not a dictionary"},
        {"<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{1,2},{3}}</string>"
         "</dict></dict></dict></plist>",
         "'frame' is not a {{x,y},{w,h}} rectangle"},
        {"<plist><dict><key>frames</key><dict><key>a</key><dict><key>textureRect</key>"
         "<string>{{1,2},{3,x}}</string></dict></dict></dict></plist>",
         "'textureRect'"},
        {"<plist><dict><key>frames</key><dict><key>a</key><dict><key>x</key><integer>1</integer>"
         "</dict></dict></dict></plist>",
         "'y' is missing"},
        {"<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>7</integer>"
         "</dict></dict></plist>",
         "unsupported sheet format 7"},
        // Numbers that would overflow pixels once turned into integers.
        {"<plist><dict><key>frames</key><dict><key>a</key><dict><key>textureRect</key>"
         "<string>{{0,0},{1e30,4}}</string><key>spriteOffset</key><string>{0,0}</string>"
         "<key>spriteSourceSize</key><string>{4,4}</string></dict></dict></dict></plist>",
         "frame 'a' has a number beyond 1048576 points"},
        {"<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{-3e9,0},{4,4}}</"
         "string>"
         "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string>"
         "</dict></dict></dict></plist>",
         "frame 'a' has a number beyond"},
        {"<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{0,0},{4,4}}</"
         "string>"
         "<key>offset</key><string>{0,nan}</string><key>sourceSize</key><string>{4,4}</string>"
         "</dict></dict></dict></plist>",
         "frame 'a'"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the case before cannot satisfy the search
        // below. The table holds only a part of each message, hence find rather than equality.
        std::string error;
        EXPECT_FALSE(wisp::parseSpriteSheet(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(SpriteSheet, AssetLoadNamesTheTextureBesideTheSheet) {
    TempDir dir;
    wisp::AssetLocator::shared().setRoot(dir.path());
    dir.write("SpriteSheet/hero.plist",
              *wisp::readFile(std::string(WOBBET_TEST_DATA) + "/sheets/hero_format3.plist"));
    // With no metadata to name a texture, the sheet's own name with .png in place of .plist is
    // used, in the sheet's directory.
    dir.write("SpriteSheet/bare.plist", "<plist><dict><key>frames</key><dict/></dict></plist>");
    dir.write("SpriteSheet/bad.plist", "<plist>");
    auto sheet = wisp::loadSpriteSheetAsset("SpriteSheet/hero.plist");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->textureFile, "SpriteSheet/hero.png");
    EXPECT_EQ(wisp::loadSpriteSheetAsset("SpriteSheet/bare.plist")->textureFile, "SpriteSheet/bare.png");
    // Starts after the good loads, so the single expected line can only come from the bad sheet.
    wisp::LogCapture log;
    EXPECT_FALSE(wisp::loadSpriteSheetAsset("SpriteSheet/bad.plist"));
    EXPECT_EQ(log.count("Sprite sheet not loaded: SpriteSheet/bad.plist: not a property list"), 1);
}

}  // namespace
