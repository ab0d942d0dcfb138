// A GL context lost under the game: the ES 2 device is built again on a new
// context, and the texture cache makes every texture again there, so that
// each draws the pixels it drew before (file textures whole and cut, read
// again at their first draw; a label's text; pixels stored from memory), and
// one made while the device had no context gets its pixels too.
#include "backend/gles_device.h"
#include "backend/offscreen_gl.h"
#include "backend/sdl_device.h"
#include "base/log.h"
#include "core/director.h"
#include "io/asset_locator.h"
#include "render/label.h"
#include "render/texture.h"
#include "temp_dir.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The driver's leak suppressions are in gles_device_test.cpp, which shares this program.

namespace wisp {
namespace {

constexpr int kSize = 64;

// Every pixel different, so that a cut or a shifted row shows.
Image gradient(int w, int h, int salt) {
    Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.rgba.insert(img.rgba.end(), {static_cast<uint8_t>(x * 9 + salt), static_cast<uint8_t>(y * 13),
                                             static_cast<uint8_t>(x + y + salt), 255});
    return img;
}

// Text as stripes, as many as it has letters; counts how often it is asked.
struct StripeText : TextRenderer {
    bool render(const std::string& utf8, const std::string&, float pixelSize, TextAlign, float, Image& out,
                std::string*) override {
        ++calls;
        out = gradient(static_cast<int>(utf8.size()) * 3, static_cast<int>(pixelSize), 40);
        return true;
    }
    int calls = 0;
};

// Draws `t` at its pixel size at the top left, pixel for pixel, and reads that corner back.
Image drawn(GlesDevice& device, Texture* t) {
    const float w = static_cast<float>(t->getPixelWidth()), h = static_cast<float>(t->getPixelHeight());
    const Color4B white{255, 255, 255, 255};
    Vertex vs[4] = {{0, 0, white, 0, 0}, {w, 0, white, 1, 0}, {0, h, white, 0, 1}, {w, h, white, 1, 1}};
    const int idx[6] = {0, 1, 2, 2, 1, 3};
    device.beginFrame({0, 0, 0, 255});
    device.drawTriangles(t->handle(), vs, 4, idx, 6);
    device.endFrame();
    Image frame = device.readPixels();
    Image corner;
    corner.width = t->getPixelWidth();
    corner.height = t->getPixelHeight();
    for (int y = 0; y < corner.height; ++y)
        for (int x = 0; x < corner.width; ++x) {
            Color4B c = frame.at(x, y);
            corner.rgba.insert(corner.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return corner;
}

class GlesContextLossTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        gl_ = OffscreenGl::create(kSize, kSize, &why);
        if (!gl_) GTEST_SKIP() << "no off-screen ES 2 context: " << why;
        device_ = GlesDevice::create(kSize, kSize, &why);
        ASSERT_NE(device_, nullptr) << why;
        ASSERT_TRUE(saveImagePng(gradient(20, 12, 0), dir_.file("whole.png"), &why)) << why;
        ASSERT_TRUE(saveImagePng(gradient(30, 30, 7), dir_.file("sheet.png"), &why)) << why;
        AssetLocator::shared().setRoot(dir_.path());
        Director::shared().reset();
        Director::shared().setDevice(device_.get());
        Director::shared().setDrawing(true);
        setTextRenderer(&text_);
    }
    void TearDown() override {
        setTextRenderer(nullptr);
        kept_.clear();
        TextureCache::shared().removeAll();
        AutoreleasePool::current().drain();
        Director::shared().setDevice(nullptr);
        device_.reset();  // while its context is current
        gl_.reset();
    }
    // The context goes and a new one takes its place, as a phone's host makes its surface again.
    void loseContext() {
        device_->abandonContext();
        gl_.reset();
        std::string why;
        gl_ = OffscreenGl::create(kSize, kSize, &why);
        ASSERT_NE(gl_, nullptr) << why;
    }
    Texture* keep(Texture* t) {
        if (t) kept_.emplace_back(t);
        return t;
    }

    TempDir dir_;
    std::unique_ptr<OffscreenGl> gl_;
    std::unique_ptr<GlesDevice> device_;
    StripeText text_;
    std::vector<RefPtr<Ref>> kept_;
};

TEST_F(GlesContextLossTest, EveryTextureDrawsItsPixelsAgainOnTheNewContext) {
    Label* label = Label::create("score", "AnyFont", 4);
    ASSERT_NE(label, nullptr);
    kept_.emplace_back(label);
    struct Case {
        const char* name;
        Texture* texture;
    };
    const Case cases[] = {
        {"a whole file", keep(TextureCache::shared().addImage("whole.png"))},
        {"a sheet cut to what its frames use", keep(TextureCache::shared().addImage("sheet.png", 17, 9))},
        {"a label's text", label->getTexture()},
        {"pixels stored from memory", keep(TextureCache::shared().addImage("memory", gradient(9, 5, 90)))},
    };
    std::vector<Image> before;
    for (const Case& c : cases) {
        ASSERT_NE(c.texture, nullptr) << c.name;
        before.push_back(drawn(*device_, c.texture));
    }
    const int labelDraws = text_.calls;

    loseContext();
    std::string why;
    ASSERT_TRUE(device_->remakeContext(&why)) << why;
    LogCapture log;
    EXPECT_EQ(TextureCache::shared().remakeDeviceTextures(), std::size(cases));
    EXPECT_FALSE(log.contains("could not be made again"));
    EXPECT_EQ(text_.calls, labelDraws + 1);  // the label's text was drawn again, not kept
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        Image after = drawn(*device_, cases[i].texture);
        EXPECT_EQ(after.width, before[i].width);
        EXPECT_EQ(after.rgba, before[i].rgba);
    }
    GLint indices = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indices);
    EXPECT_NE(indices, 0);  // the index buffer was made again with the programs
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlesContextLossTest, WithoutItsContextTheDeviceMakesNoGlCallsAndWaitsForTheNewOne) {
    Texture* file = keep(TextureCache::shared().addImage("whole.png"));
    ASSERT_NE(file, nullptr);
    const Image picture = drawn(*device_, file);
    loseContext();
    EXPECT_TRUE(device_->contextLost());
    EXPECT_FALSE(device_->ownsCurrentContext());

    // Made and drawn while lost: an empty handle, nothing drawn, nothing read, no GL error.
    Label* late = Label::create("late", "AnyFont", 4);
    ASSERT_NE(late, nullptr);
    kept_.emplace_back(late);
    ASSERT_NE(late->getTexture(), nullptr);
    EXPECT_NE(late->getTexture()->handle(), nullptr);
    drawn(*device_, file);
    EXPECT_TRUE(device_->readPixels().rgba.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::string why;
    ASSERT_TRUE(device_->remakeContext(&why)) << why;
    EXPECT_TRUE(device_->ownsCurrentContext());
    EXPECT_EQ(TextureCache::shared().remakeDeviceTextures(), 2u);
    EXPECT_EQ(drawn(*device_, file).rgba, picture.rgba);
    Image text;
    ASSERT_TRUE(text_.render("late", "", 4 * Director::shared().getContentScaleFactor(), TextAlign::Left, 0,
                             text, nullptr));
    EXPECT_EQ(drawn(*device_, late->getTexture()).rgba, text.rgba);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlesContextLossTest, ATextureWhoseFileIsGoneDrawsNothingAndIsSaidOnce) {
    Texture* file = keep(TextureCache::shared().addImage("whole.png"));
    ASSERT_NE(file, nullptr);
    std::filesystem::remove(dir_.file("whole.png"));
    loseContext();
    std::string why;
    ASSERT_TRUE(device_->remakeContext(&why)) << why;
    LogCapture log;
    TextureCache::shared().remakeDeviceTextures();
    EXPECT_EQ(file->handle(), nullptr);  // read at its first draw
    EXPECT_EQ(file->handle(), nullptr);
    EXPECT_EQ(log.count("'whole.png'"), 1);
    EXPECT_EQ(TextureCache::shared().bytesHeld(), 0u);
}

}  // namespace
}  // namespace wisp
