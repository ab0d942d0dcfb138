// Frames that are not drawn measure images instead of decoding them: the sizes
// must be the decoded ones, measuring never decodes, and no decoder path takes a
// picture whose header states more than the cap.
#include "backend/headless_runner.h"
#include "backend/sdl_device.h"
#include "core/director.h"
#include "render/picture_header.h"
#include "render/png_decoder.h"
#include "render/texture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace wisp;

namespace {

// Opened as binary so that no byte is translated; the cases below cut the data at exact offsets.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Real files of both kinds, from the built assets.
const char* const kImages[] = {
    "SpriteSheet/char_set1_spritesheet.png",
    "Images/blank_transparent.png",
    "Images/MenuScene/game_about_mm_order_img_01.jpg",
};

std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A PNG of a few bytes whose header states any size: the signature, an IHDR and nothing else.
std::string pngStating(uint32_t width, uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}

// A baseline JPEG start with a frame header stating width x height.
std::string jpegStating(unsigned width, unsigned height) {
    std::string s("\xff\xd8\xff\xc0\x00\x11\x08", 7);
    s += char(height >> 8);
    s += char(height);
    s += char(width >> 8);
    s += char(width);
    s += std::string(12, '\x01');
    return s + std::string("\xff\xd9", 2);
}

}  // namespace

TEST(ImageSize, TheHeaderGivesTheDecodedSize) {
    std::string error;
    auto device = SdlDevice::createOffscreen(64, 64, &error);
    ASSERT_TRUE(device) << error;
    for (const char* name : kImages) {
        std::string path = std::string(std::getenv("WOBBET_ASSETS")) + "/" + name;
        Image decoded;
        ASSERT_TRUE(device->loadImage(path, decoded, &error)) << name << ": " << error;
        int w = 0, h = 0;
        ASSERT_TRUE(readPictureSize(path, &w, &h, &error)) << name << ": " << error;
        EXPECT_EQ(w, decoded.width) << name;
        EXPECT_EQ(h, decoded.height) << name;
    }
}

TEST(ImageSize, ADamagedHeaderGivesNoSize) {
    std::string error;
    auto device = SdlDevice::createOffscreen(64, 64, &error);
    ASSERT_TRUE(device) << error;
    std::string png = bytesOf(std::string(std::getenv("WOBBET_ASSETS")) + "/" + kImages[1]);
    TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the header", png.substr(0, 20)},
        {"zero width", png.substr(0, 16) + std::string(4, '\0') + png.substr(20)},
        {"a JPEG with no frame header", std::string("\xff\xd8\xff\xd9", 4)},
        {"a JPEG segment running off the end", std::string("\xff\xd8\xff\xe0\x7f\xff", 6)},
    };
    for (const Case& c : cases) {
        std::string path = dir.write("bad.png", c.bytes);
        int w = -1, h = -1;
        EXPECT_FALSE(readPictureSize(path, &w, &h, &error)) << c.what << ": " << w << "x" << h;
    }
}

TEST(ImageSize, TexturesLoadedWhileNotDrawingHaveTheirSizeAndNoPixels) {
    HeadlessOptions options;
    options.quiet = true;
    // With rendering off, the texture gets its size but no device handle.
    options.render = false;
    HeadlessRunner runner(options);
    Texture* t = TextureCache::shared().addImage(kImages[0]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->handle(), nullptr);
    // Copied out now because removeAll() below empties the cache; `t` is not used after that.
    const int width = t->getPixelWidth(), height = t->getPixelHeight();
    Director::shared().setDrawing(true);
    // Without this, the second addImage could return the entry made while drawing was off, which
    // has no pixels.
    TextureCache::shared().removeAll();
    Texture* drawn = TextureCache::shared().addImage(kImages[0]);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn->handle(), nullptr);
    EXPECT_EQ(drawn->getPixelWidth(), width);
    EXPECT_EQ(drawn->getPixelHeight(), height);
}

// A header that states a huge picture is refused by measuring, by our decoder and by the
// device's, before anything the size asks for is allocated.
TEST(ImageSize, APictureOverTheCapIsRefusedByEveryPath) {
    std::string error;
    auto device = SdlDevice::createOffscreen(64, 64, &error);
    ASSERT_TRUE(device) << error;
    TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
    } cases[] = {
        {"a PNG stating 100000 x 100000", pngStating(100000, 100000), "huge.png"},
        {"a PNG stating 30000 x 30000", pngStating(30000, 30000), "wide.png"},
        {"a PNG one pixel over the cap", pngStating(kMaxPictureSide + 1, 1), "over.png"},
        {"a PNG stating 2^32-1 rows", pngStating(1, 0xffffffffu), "rows.png"},
        {"a JPEG stating 65535 x 65535", jpegStating(65535, 65535), "huge.jpg"},
    };
    for (const Case& c : cases) {
        std::string path = dir.write(c.name, c.bytes);
        int w = -1, h = -1;
        error.clear();
        EXPECT_FALSE(readPictureSize(path, &w, &h, &error)) << c.what;
        EXPECT_NE(error.find("more than the 16384"), std::string::npos) << c.what << ": " << error;
        Image image;
        error.clear();
        EXPECT_FALSE(device->loadImage(path, image, &error)) << c.what;
        EXPECT_NE(error.find("more than the 16384"), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(image.rgba.empty()) << c.what;
        EXPECT_FALSE(decodePng(c.bytes, image, &error)) << c.what;
    }
    // Exactly at the cap the header is believed (the file itself is then judged by decoding).
    int w = 0, h = 0;
    EXPECT_EQ(readPictureHeader(pngStating(kMaxPictureSide, 7), &w, &h), PictureHeader::Read);
    EXPECT_EQ(w, kMaxPictureSide);
    EXPECT_EQ(h, 7);
}

// A file that is neither PNG nor JPEG never reaches a decoder that would trust its own header.
TEST(ImageSize, OnlyPngAndJpegReachTheDevicesDecoder) {
    std::string error;
    auto device = SdlDevice::createOffscreen(64, 64, &error);
    ASSERT_TRUE(device) << error;
    TempDir dir;
    // A BMP header stating 100000 x 100000 at 32 bits.
    std::string bmp = std::string("BM", 2) + std::string(12, '\0') + std::string("\x28\0\0\0", 4) +
                      std::string("\xa0\x86\x01\0", 4) + std::string("\xa0\x86\x01\0", 4) +
                      std::string("\x01\0\x20\0", 4) + std::string(24, '\0');
    std::string path = dir.write("huge.bmp", bmp);
    Image image;
    EXPECT_FALSE(device->loadImage(path, image, &error));
    EXPECT_NE(error.find("not a PNG or JPEG"), std::string::npos) << error;
}
