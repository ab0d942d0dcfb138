// The ES 2 device on an off-screen EGL surface (Mesa's software drivers here)
// draws what the SDL software device draws: plain and textured quads,
// opacity, frames turned a quarter in their sheet, clipping; and it refuses
// what would read past a batch or use another device's texture. It draws
// whatever GL state and errors the host left behind.
#include "backend/gles_device.h"
#include "backend/offscreen_gl.h"
#include "backend/sdl_device.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The GL driver keeps allocations for the life of the process (Mesa's compiler and
// dispatch tables); under the leak checker they are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\nleak:"
           "libGLdispatch\n"
           "leak:libEGL.so\nleak:libGLESv2\n";
}

namespace {

using wisp::Color4B;
using wisp::DeviceTexture;
using wisp::GraphicsDevice;
using wisp::Image;
using wisp::Vertex;

constexpr int kSize = 32;

// A 16 x 16 picture in four quarters: red, green / blue, white (top row first).
Image checker() {
    Image img;
    img.width = img.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool right = x >= 8, bottom = y >= 8;
            const uint8_t r = !bottom && !right ? 255 : (bottom && right ? 255 : 0);
            const uint8_t g = (!bottom && right) || (bottom && right) ? 255 : 0;
            const uint8_t b = bottom ? 255 : 0;
            img.rgba.insert(img.rgba.end(), {r, g, b, 255});
        }
    return img;
}

// A quad from (x0,y0) to (x1,y1) with texture corners in the order the draw list gives them.
struct Quad {
    float x0, y0, x1, y1;
    Color4B color{255, 255, 255, 255};
    bool textured = false;
    bool turned = false;  // texture coordinates a quarter turn round, as a rotated sheet frame
};

void drawQuad(GraphicsDevice& d, DeviceTexture* tex, const Quad& q) {
    float u[4] = {0, 1, 0, 1}, v[4] = {0, 0, 1, 1};
    if (q.turned) {
        // Top left shows the texture's bottom left, and so on round.
        float tu[4] = {0, 0, 1, 1}, tv[4] = {1, 0, 1, 0};
        std::copy(tu, tu + 4, u);
        std::copy(tv, tv + 4, v);
    }
    Vertex vs[4] = {{q.x0, q.y0, q.color, u[0], v[0]},
                    {q.x1, q.y0, q.color, u[1], v[1]},
                    {q.x0, q.y1, q.color, u[2], v[2]},
                    {q.x1, q.y1, q.color, u[3], v[3]}};
    const int idx[6] = {0, 1, 2, 2, 1, 3};
    d.drawTriangles(q.textured ? tex : nullptr, vs, 4, idx, 6);
}

// A point of the picture and the colour both devices must show there.
struct Probe {
    int x, y;
    Color4B color;
};

struct Scene {
    const char* name;
    std::vector<Quad> quads;
    std::vector<Probe> probes;
    bool clip = false;  // limit drawing to the left half
};

constexpr Color4B kClear{10, 20, 30, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

bool near(Color4B a, Color4B b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

Image draw(GraphicsDevice& d, const Scene& s) {
    DeviceTexture* tex = d.createTexture(checker());
    d.setTextureFilter(tex, wisp::TextureFilter::Nearest);
    d.beginFrame(kClear);
    wisp::Rect left(0, 0, kSize / 2.0f, kSize);
    if (s.clip) d.setClipRect(&left);
    for (const Quad& q : s.quads) drawQuad(d, tex, q);
    d.setClipRect(nullptr);
    d.endFrame();
    Image out = d.readPixels();
    d.destroyTexture(tex);
    return out;
}

int worstDifference(const Image& a, const Image& b) {
    int worst = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Color4B p = a.at(x, y), q = b.at(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

class GlesDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        gl_ = wisp::OffscreenGl::create(kSize, kSize, &why);
        if (!gl_) GTEST_SKIP() << "no off-screen ES 2 context: " << why;
        gles_ = wisp::GlesDevice::create(kSize, kSize, &why);
        ASSERT_NE(gles_, nullptr) << why;
        sdl_ = wisp::SdlDevice::createOffscreen(kSize, kSize, &why);
        ASSERT_NE(sdl_, nullptr) << why;
    }
    void TearDown() override {
        gles_.reset();  // while its context is current
        gl_.reset();
    }
    std::unique_ptr<wisp::OffscreenGl> gl_;
    std::unique_ptr<wisp::GlesDevice> gles_;
    std::unique_ptr<wisp::SdlDevice> sdl_;
};

TEST_F(GlesDeviceTest, DrawsWhatTheSdlSoftwareDeviceDraws) {
    const Quad full{0, 0, 32, 32, kWhite, true};
    Quad tinted = full;
    tinted.color = {255, 128, 255, 255};
    Quad turned = full;
    turned.turned = true;
    const Scene scenes[] = {
        {"plain quad",
         {{4, 4, 28, 20, {200, 100, 50, 255}}},
         {{16, 12, {200, 100, 50, 255}}, {16, 26, kClear}}},
        {"half opacity over another",
         {{0, 0, 32, 32, kBlue}, {8, 8, 24, 24, {255, 255, 0, 128}}},
         {{16, 16, {128, 128, 127, 255}}, {2, 2, kBlue}}},
        {"textured at twice its size",
         {full},
         {{8, 8, kRed}, {24, 8, kGreen}, {8, 24, kBlue}, {24, 24, kWhite}}},
        {"textured and tinted",
         {tinted},
         {{8, 8, kRed}, {24, 8, {0, 128, 0, 255}}, {24, 24, {255, 128, 255, 255}}}},
        // A frame stored turned in its sheet: the top left shows the picture's bottom left.
        {"turned sheet frame", {turned}, {{8, 8, kBlue}, {24, 8, kRed}, {8, 24, kWhite}, {24, 24, kGreen}}},
        {"clipped to the left half", {{0, 0, 32, 32, kWhite}}, {{8, 16, kWhite}, {24, 16, kClear}}, true},
        {"thin line",
         {{2, 15, 30, 17, kWhite}},
         {{16, 15, kWhite}, {16, 16, kWhite}, {16, 14, kClear}, {16, 17, kClear}}},
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        Image a = draw(*gles_, s), b = draw(*sdl_, s);
        ASSERT_EQ(a.width, kSize);
        ASSERT_EQ(b.width, kSize);
        for (const Probe& p : s.probes) {
            Color4B ga = a.at(p.x, p.y), sb = b.at(p.x, p.y);
            EXPECT_TRUE(near(ga, p.color)) << "ES 2 at " << p.x << "," << p.y << ": " << int(ga.r) << " "
                                           << int(ga.g) << " " << int(ga.b);
            EXPECT_TRUE(near(sb, p.color)) << "SDL at " << p.x << "," << p.y << ": " << int(sb.r) << " "
                                           << int(sb.g) << " " << int(sb.b);
        }
        // Untextured pictures match everywhere (SDL's software scaler puts texel seams a pixel
        // or two off; the game's frames are compared as wholes in the JVM test).
        if (s.quads.front().textured) continue;
        EXPECT_LE(worstDifference(a, b), 2);
    }
}

TEST_F(GlesDeviceTest, RowsReadBackFromTheTop) {
    Image img = draw(*gles_, {"top band", {{0, 0, 32, 8, {255, 0, 0, 255}}}, {}});
    EXPECT_EQ(img.at(16, 2).r, 255);
    EXPECT_EQ(img.at(16, 30).r, 10);  // the clear colour
}

TEST_F(GlesDeviceTest, RefusesBatchesItCannotDrawSafely) {
    // An index past the batch, and a texture this device did not make, draw nothing.
    DeviceTexture* foreign = sdl_->createTexture(checker());
    gles_->beginFrame({0, 0, 0, 255});
    Vertex vs[3] = {
        {0, 0, {255, 255, 255, 255}}, {32, 0, {255, 255, 255, 255}}, {0, 32, {255, 255, 255, 255}}};
    const int past[3] = {0, 1, 7};
    gles_->drawTriangles(nullptr, vs, 3, past, 3);
    const int fine[3] = {0, 1, 2};
    gles_->drawTriangles(foreign, vs, 3, fine, 3);
    gles_->endFrame();
    EXPECT_EQ(gles_->readPixels().at(2, 2).r, 0);
    sdl_->destroyTexture(foreign);

    EXPECT_EQ(gles_->createTexture(Image{}), nullptr);
    Image huge;
    huge.width = huge.height = 1 << 20;  // larger than any ES 2 texture, with no pixels behind it
    EXPECT_EQ(gles_->createTexture(huge), nullptr);
}

TEST_F(GlesDeviceTest, AnEarlierStrayErrorRefusesNeitherAGoodTextureNorTheReadBack) {
    constexpr GLenum kNotACapability = 0x1234;  // glEnable of it leaves GL_INVALID_ENUM pending
    glEnable(kNotACapability);
    DeviceTexture* tex = gles_->createTexture(checker());
    ASSERT_NE(tex, nullptr);
    gles_->beginFrame(kClear);
    drawQuad(*gles_, tex, {0, 0, 32, 32, kWhite, true});
    gles_->endFrame();
    glEnable(kNotACapability);
    Image img = gles_->readPixels();
    gles_->destroyTexture(tex);
    ASSERT_EQ(img.width, kSize);
    EXPECT_TRUE(near(img.at(8, 8), kRed));
    EXPECT_TRUE(near(img.at(24, 24), kWhite));
}

TEST_F(GlesDeviceTest, DrawsIndicesFromItsOwnElementBufferWhateverTheHostLeftBound) {
    // Indices passed as a client pointer would be read as an offset into the host's buffer
    // (and WebGL has no client pointers at all).
    GLuint host = 0;
    glGenBuffers(1, &host);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, host);
    const uint16_t zeros[6] = {};
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof zeros, zeros, GL_STATIC_DRAW);
    Image img = draw(*gles_, {"plain quad", {{4, 4, 28, 28, kWhite}}, {}});
    GLint bound = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    glDeleteBuffers(1, &host);
    EXPECT_NE(bound, 0);
    EXPECT_NE(static_cast<GLuint>(bound), host);
    ASSERT_EQ(img.width, kSize);
    EXPECT_TRUE(near(img.at(16, 16), kWhite));
    EXPECT_TRUE(near(img.at(2, 2), kClear));
}

TEST(GlesDeviceWithoutContext, IsNotMade) {
    std::string why;
    EXPECT_EQ(wisp::GlesDevice::create(16, 16, &why), nullptr);
    EXPECT_NE(why.find("no GL context"), std::string::npos) << why;
}

}  // namespace
