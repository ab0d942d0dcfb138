// Every sheet and image the art manifests list loads through the engine,
// and every frame name they promise is in the sprite-frame cache afterwards.
#include "backend/headless_runner.h"
#include "base/log.h"
#include "render/sprite_frame.h"
#include "render/texture.h"

#include "common/manifest.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Manifest {
    std::map<std::string, std::vector<std::string>> frames;  // sheet -> frame names
    std::vector<std::string> images;
};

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
    ASSERT_FALSE(m.frames.empty());
    auto& cache = wisp::SpriteFrameCache::shared();
    for (const auto& [sheet, names] : m.frames) {
        wisp::LogCapture log;
        ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet)) << sheet;
        EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet)) << "second load of " << sheet;
        for (const auto& n : names) EXPECT_TRUE(cache.hasSpriteFrame(n)) << sheet << ": " << n;
        EXPECT_TRUE(log.lines().empty()) << sheet << ": " << log.lines().front();
        cache.removeSpriteFrames(sheet);
        for (const auto& n : names) ASSERT_FALSE(cache.hasSpriteFrame(n)) << n;
    }
    for (const auto& image : m.images)
        EXPECT_NE(wisp::TextureCache::shared().addImage(image), nullptr) << image;
}

TEST(AssetLoading, AMissingSheetLogsAndLoadsNothing) {
    wisp::HeadlessRunner runner(quietOptions());
    wisp::LogCapture log;
    EXPECT_FALSE(wisp::SpriteFrameCache::shared().addSpriteFramesWithFile("SpriteSheet/no_such_sheet.plist"));
    EXPECT_TRUE(log.contains("no_such_sheet.plist"));
}

}  // namespace
