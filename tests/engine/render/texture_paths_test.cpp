// Texture names come from sheets and maps, which are data: whatever they say, the
// game opens only regular files inside the asset folder, and says so when it will not.
#include "backend/headless_runner.h"
#include "backend/sdl_device.h"
#include "base/log.h"
#include "io/asset_locator.h"
#include "render/sprite_frame.h"
#include "render/texture.h"
#include "temp_dir.h"
#include "tmx/tile_map_node.h"
#include "tmx/tmx_loader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace wisp {
namespace {

namespace fs = std::filesystem;

Image solid(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
    return img;
}

std::string sheet(const std::string& texture) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>a.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
<key>width</key><integer>4</integer><key>height</key><integer>4</integer>
<key>offsetX</key><real>0</real><key>offsetY</key><real>0</real>
<key>originalWidth</key><integer>4</integer><key>originalHeight</key><integer>4</integer></dict>
</dict><key>metadata</key><dict><key>format</key><integer>0</integer>
<key>textureFileName</key><string>)" +
           texture + R"(</string><key>size</key><string>{8,8}</string></dict></dict></plist>
)";
}

std::string map(const std::string& image) {
    return R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="1" columns="1">
<image source=")" +
           image + R"(" width="8" height="8"/></tileset>
<layer name="Ground" width="1" height="1"><data encoding="csv">1</data></layer></map>)";
}

// A PNG outside the asset folder, one inside it, a link leading out, a FIFO, and a PNG in
// a working directory that is not the asset folder.
class TexturePaths : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.file("assets");
        fs::create_directories(root + "/Maps/tiles");
        fs::create_directories(dir.file("cwd/Images"));
        std::string error;
        ASSERT_TRUE(saveImagePng(solid(8, 8), dir.file("outside.png"), &error)) << error;
        ASSERT_TRUE(saveImagePng(solid(8, 8), root + "/inside.png", &error)) << error;
        ASSERT_TRUE(saveImagePng(solid(8, 8), dir.file("cwd/Images/stray.png"), &error)) << error;
        fs::create_symlink(dir.file("outside.png"), root + "/link.png");
        ASSERT_EQ(mkfifo((root + "/fifo.png").c_str(), 0600), 0);
        oldCwd = fs::current_path();
        fs::current_path(dir.file("cwd"));
        HeadlessOptions options;
        options.quiet = true;
        options.assetRoot = root;
        runner = std::make_unique<HeadlessRunner>(options);
        ASSERT_TRUE(runner->hasDevice()) << runner->error();
    }
    void TearDown() override {
        TextureCache::shared().removeAll();
        runner.reset();
        fs::current_path(oldCwd);
    }

    // Runs `load` with a watchdog that unblocks a reader stuck on the FIFO; true if it had to.
    template <class F>
    bool stuckOnFifo(F load) {
        std::atomic<bool> done{false}, rescued{false};
        std::thread watchdog([&] {
            for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (done) return;
            rescued = true;
            int fd = ::open((root + "/fifo.png").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
        load();
        done = true;
        watchdog.join();
        return rescued;
    }

    TempDir dir;
    std::string root;
    fs::path oldCwd;
    std::unique_ptr<HeadlessRunner> runner;
};

struct Refusal {
    const char* what;
    std::string name;  // as the sheet or the map writes it; a leading '/' starts in the test's folder
    const char* logged;
};

const Refusal kRefusals[] = {
    {"absolute path", "/outside.png", "refused"},
    {"absolute path to a FIFO", "/assets/fifo.png", "refused"},
    {"parent folders", "../outside.png", "refused"},
    {"link out of the folder", "link.png", "refused"},
    {"FIFO", "fifo.png", "not a regular file"},
    {"missing file found only in the working directory", "Images/stray.png", "not found"},
};

TEST_F(TexturePaths, SheetsAndTileSetsOpenOnlyRegularFilesInsideTheAssetFolder) {
    for (std::size_t i = 0; i < std::size(kRefusals); ++i) {
        Refusal r = kRefusals[i];
        SCOPED_TRACE(r.what);
        if (r.name.front() == '/') r.name = dir.path() + r.name;

        // A sprite sheet naming it as its texture.
        std::string sheetName = std::string("sheet_") + std::to_string(i) + ".plist";
        std::ofstream(root + "/" + sheetName) << sheet(r.name);
        {
            LogCapture log;
            bool loaded = true;
            EXPECT_FALSE(
                stuckOnFifo([&] { loaded = SpriteFrameCache::shared().addSpriteFramesWithFile(sheetName); }));
            EXPECT_FALSE(loaded);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains(r.logged)) << log.lines()[0];
        }
        // A map whose tile set names it as its image ("Maps/" puts the map one folder down).
        std::string image = r.name.front() == '/' ? r.name : "../" + r.name;
        std::string error;
        auto data = tmx::parseTmx(map(image), "Maps/level.tmx", nullptr, &error);
        ASSERT_TRUE(data) << error;
        {
            LogCapture log;
            TileMapNode* node = nullptr;
            EXPECT_FALSE(stuckOnFifo([&] { node = TileMapNode::createWithData(*data); }));
            EXPECT_EQ(node, nullptr);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains(r.logged)) << log.lines()[0];
        }
        EXPECT_EQ(TextureCache::shared().size(), 0u);
    }

    // The same sheet and map with a name inside the folder load.
    std::ofstream(root + "/good.plist") << sheet("inside.png");
    EXPECT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("good.plist"));
    auto data = tmx::parseTmx(map("../inside.png"), "Maps/level.tmx", nullptr, nullptr);
    ASSERT_TRUE(data);
    EXPECT_NE(TileMapNode::createWithData(*data), nullptr);
    SpriteFrameCache::shared().removeSpriteFrames("good.plist");
}

}  // namespace
}  // namespace wisp
