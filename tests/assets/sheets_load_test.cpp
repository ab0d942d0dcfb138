// Every sheet and image the art manifests list loads through the engine,
// and every frame name they promise is in the sprite-frame cache afterwards.
#include "backend/headless_runner.h"
#include "backend/sdl_device.h"
#include "base/log.h"
#include "io/asset_locator.h"
#include "io/sprite_sheet.h"
#include "render/png_decoder.h"
#include "render/sprite_frame.h"
#include "render/texture.h"

#include "common/manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Manifest {
    std::map<std::string, std::vector<std::string>> frames;  // sheet -> frame names
    std::vector<std::string> images;
};

// Gathers the entries of every listed file in one set first, so an entry repeated in two files
// counts once. The set returns them in text order, with "frame" lines ahead of "sheet" lines.
// Either kind creates the sheet's key in frames, so that order does no harm, and a sheet without
// frame lines still gets an empty list.
Manifest readManifests() {
    Manifest m;
    std::set<std::string> entries;
    std::stringstream files(ART_MANIFEST_FILES);
    for (std::string file; std::getline(files, file, '|');) {
        std::string error;
        EXPECT_TRUE(art::readManifest(file, &entries, &error)) << error;
    }
    for (const std::string& e : entries) {
        std::istringstream words(e);
        std::string kind, a, b;
        // A line with fewer words leaves the later strings empty, so "sheet" and "image" lines
        // need no second name.
        words >> kind >> a >> b;
        if (kind == "sheet")
            m.frames[a];
        else if (kind == "image")
            m.images.push_back(a);
        else if (kind == "frame")
            m.frames[a].push_back(b);
    }
    return m;
}

wisp::HeadlessOptions quietOptions() {
    wisp::HeadlessOptions o;
    o.quiet = true;
    return o;
}

TEST(AssetLoading, EverySheetAndImageLoadsThroughTheEngine) {
    wisp::HeadlessRunner runner(quietOptions());
    ASSERT_TRUE(runner.hasDevice()) << runner.error();
    Manifest m = readManifests();
    // With no sheets the loop below would run zero times and pass without checking anything.
    ASSERT_FALSE(m.frames.empty());
    auto& cache = wisp::SpriteFrameCache::shared();
    for (const auto& [sheet, names] : m.frames) {
        wisp::LogCapture log;
        ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet)) << sheet;
        EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet)) << "second load of " << sheet;
        for (const auto& n : names) EXPECT_TRUE(cache.hasSpriteFrame(n)) << sheet << ": " << n;
        // googletest evaluates the streamed text just on failure, so front() is reached when there
        // is a line to show.
        EXPECT_TRUE(log.lines().empty()) << sheet << ": " << log.lines().front();
        cache.removeSpriteFrames(sheet);
        // Names left behind would let a later sheet pass with frames it did not load itself, hence
        // the hard stop.
        for (const auto& n : names) ASSERT_FALSE(cache.hasSpriteFrame(n)) << n;
    }
    for (const auto& image : m.images)
        EXPECT_NE(wisp::TextureCache::shared().addImage(image), nullptr) << image;
}

// The engine decodes PNG files itself (off the main thread, and only the part of a sheet its
// frames use); every file we ship must come out exactly as the device's own decoder gives it.
TEST(AssetLoading, EveryImageDecodesToTheDeviceDecodersPixels) {
    wisp::HeadlessRunner runner(quietOptions());
    Manifest m = readManifests();
    std::map<std::string, wisp::Size> files;  // image asset -> the part its sheet uses (0: all)
    for (const auto& [sheet, names] : m.frames) {
        std::optional<std::string> text = wisp::readAsset(sheet);
        ASSERT_TRUE(text) << sheet;
        std::optional<wisp::SheetSpec> spec = wisp::parseSpriteSheet(*text, nullptr);
        ASSERT_TRUE(spec) << sheet;
        files[wisp::siblingName(sheet, spec->textureFile)] = wisp::usedTextureSize(*spec);
    }
    // emplace leaves an existing key alone, so an image that is also a sheet's texture keeps the
    // used size taken from the sheet.
    for (const auto& image : m.images) files.emplace(image, wisp::Size());
    for (const auto& [name, used] : files) {
        SCOPED_TRACE(name);
        std::optional<std::string> path = wisp::AssetLocator::shared().find(name);
        ASSERT_TRUE(path);
        std::optional<std::string> bytes = wisp::readFile(*path);
        ASSERT_TRUE(bytes);
        if (!wisp::isPng(*bytes)) continue;
        wisp::Image reference, ours, corner;
        std::string error;
        ASSERT_TRUE(wisp::loadImageFile(*path, reference, &error)) << error;
        ASSERT_TRUE(wisp::decodePng(*bytes, ours, &error)) << error;
        ASSERT_EQ(ours.width, reference.width);
        ASSERT_EQ(ours.height, reference.height);
        // Compared inside EXPECT_TRUE so that a mismatch does not print pixel bytes.
        EXPECT_TRUE(ours.rgba == reference.rgba);
        const int w = static_cast<int>(used.width), h = static_cast<int>(used.height);
        // Decodes again with a size limit, where 0 means no limit. For a 1024 x 1024 file with 600
        // x 300 in use the result must be 600 x 300; a used width of 2048 would be cut to the
        // file's 1024.
        ASSERT_TRUE(wisp::decodePng(*bytes, corner, &error, w, h)) << error;
        ASSERT_EQ(corner.width, w > 0 ? std::min(w, reference.width) : reference.width);
        ASSERT_EQ(corner.height, h > 0 ? std::min(h, reference.height) : reference.height);
        // The corner's rows can be shorter than the reference's, so the two buffers do not line up
        // byte for byte and pixels are compared by position, up to the first difference.
        bool same = true;
        for (int y = 0; y < corner.height && same; ++y)
            for (int x = 0; x < corner.width && same; ++x) same = corner.at(x, y) == reference.at(x, y);
        EXPECT_TRUE(same) << "the used part differs";
    }
}

TEST(AssetLoading, AMissingSheetLogsAndLoadsNothing) {
    wisp::HeadlessRunner runner(quietOptions());
    wisp::LogCapture log;
    EXPECT_FALSE(wisp::SpriteFrameCache::shared().addSpriteFramesWithFile("SpriteSheet/no_such_sheet.plist"));
    EXPECT_TRUE(log.contains("no_such_sheet.plist"));
}

}  // namespace
