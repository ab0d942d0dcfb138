/*
 * Paints a few small pictures in memory and runs them as one scene. The helpers at the top fill
 * RGBA buffers and hand them to the shared texture and frame caches under "sample/" names, and the
 * layer's init() builds its nodes from the results. launch() configures the director before it
 * creates the layer, because init() takes the window size from the director to place things. After
 * that the tap handler and draw() work together through target_ and the blob's tag.
 */
#include "sample_screen.h"

#include "core/action.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/render_queue.h"
#include "core/scene.h"
#include "render/animation.h"
#include "render/label.h"
#include "render/sprite.h"

#include <algorithm>
#include <cmath>

namespace wobbet {

using namespace wisp;

namespace {

Image blank(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    // Four bytes a pixel, all zero, so whatever is not painted later stays transparent. The cast
    // makes the product size_t rather than int.
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    return img;
}

void put(Image& img, int x, int y, Color4B c) {
    // Points outside the picture are dropped, so callers may draw past the edge. Inside it the
    // pixel is replaced, not blended.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

uint8_t mix(uint8_t a, uint8_t b, float t) {
    // t is clamped, so values outside 0..1 give a or b themselves. The difference is taken as int
    // and may be negative: mix(160, 120, 0.5) is 140.
    return static_cast<uint8_t>(a + (b - a) * std::clamp(t, 0.0f, 1.0f));
}

// A shaded disc: light from the upper left.
void disc(Image& img, float cx, float cy, float r, Color3B base) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Measured from the pixel's middle, hence the half, so the disc comes out symmetric.
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > r) continue;
            // Brightness falls with the distance from a highlight 0.35 r left of and above the
            // centre. It is 1 at the highlight, about 0.69 at the centre and about 0.07 at the
            // lower right rim.
            float light =
                1.0f - std::sqrt((dx + r * 0.35f) * (dx + r * 0.35f) + (dy + r * 0.35f) * (dy + r * 0.35f)) /
                           (r * 1.6f);
            // Softens the rim over its last pixel: a point 0.25 inside the radius gets alpha 63.
            float edge = std::clamp(r - d, 0.0f, 1.0f);
            put(img, x, y,
                {mix(base.r / 3, 255, light * 0.9f + 0.1f * base.r / 255.0f),
                 mix(base.g / 3, base.g, light + 0.2f), mix(base.b / 3, base.b, light + 0.2f),
                 static_cast<uint8_t>(255 * edge)});
        }
}

Texture* skyTexture() {
    // Four columns are enough because the colour changes by row alone; init() stretches the
    // picture over the window. Dividing by 63 lets the last row reach the end colour exactly.
    Image img = blank(4, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 4; ++x)
            put(img, x, y, {mix(40, 120, y / 63.0f), mix(90, 190, y / 63.0f), mix(160, 120, y / 63.0f), 255});
    return TextureCache::shared().addImage("sample/sky", img);
}

Texture* ballTexture() {
    Image img = blank(48, 48);
    // Radius 22 around the middle of a 48 pixel picture leaves a clear margin of 2 pixels.
    disc(img, 24, 24, 22, {240, 120, 40});
    return TextureCache::shared().addImage("sample/ball", img);
}

// Four frames of a squashing blob, 40 x 40 pixels each, trimmed to their drawn rows; the last
// is stored turned clockwise so the sheet exercises rotated frames.
void addBlobSheet() {
    const char* sheet = "sample/blob.plist";
    // The sheet name doubles as the "already done" mark, so a second layer reuses the frames
    // instead of drawing them again.
    if (SpriteFrameCache::shared().isSheetLoaded(sheet)) return;
    Image img = blank(168, 48);
    std::vector<FrameSpec> specs;
    for (int i = 0; i < 4; ++i) {
        // Frame 3 borrows the squash of frame 1. The heights come out as 36, 31, 27 and 31 after
        // truncation.
        float squash = 1.0f - 0.12f * static_cast<float>(i == 3 ? 1 : i);
        int h = static_cast<int>(36 * squash), w = 36;
        Image frame = blank(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Scales the frame to -1..1 both ways, so one circle test gives an ellipse at any
                // height. Negative ny is the upper half, where the eyes are.
                float nx = (x + 0.5f - w / 2.0f) / (w / 2.0f), ny = (y + 0.5f - h / 2.0f) / (h / 2.0f);
                if (nx * nx + ny * ny > 1) continue;
                bool eye = (std::abs(nx + 0.35f) < 0.12f || std::abs(nx - 0.35f) < 0.12f) &&
                           std::abs(ny + 0.3f) < 0.15f;
                // For the upper half 1 - ny is 1 or more and mix() clamps it, so the shading shows
                // below the middle only.
                Color4B c =
                    eye ? Color4B{30, 30, 40, 255}
                        : Color4B{mix(90, 160, 1 - ny), mix(170, 230, 1 - ny), mix(80, 120, 1 - ny), 255};
                put(frame, x, y, c);
            }
        bool rotated = i == 3;
        int ox = 4 + i * 40, oy = 4;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                Color4B c{p[0], p[1], p[2], p[3]};
                // The top row becomes the right column: with h = 31, pixel (0, 0) lands at (30, 0)
                // of its cell.
                if (rotated)
                    put(img, ox + (h - 1 - y), oy + x, c);  // turned clockwise
                else
                    put(img, ox + x, oy + y, c);
            }
        // The drawn rows sit at the bottom of a 40 x 40 picture: offset is y-up, from the centre.
        Vec2 offset(0, (h - 40) / 2.0f);
        // The rectangle keeps the upright width and height even for the turned frame, which covers
        // h by w pixels in the sheet. For h = 36 the offset is -2, for h = 27 it is -6.5.
        specs.push_back({"blob_" + std::to_string(i) + ".png",
                         Rect(static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(w),
                              static_cast<float>(h)),
                         rotated,
                         offset,
                         Size(40, 40),
                         {}});
    }
    Texture* tex = TextureCache::shared().addImage("sample/blob.png", img);
    SpriteFrameCache::shared().addSpriteFrames(sheet, tex, specs);
}

class SampleLayer : public Layer {
public:
    static SampleLayer* create() {
        auto* l = new SampleLayer;
        if (!l->init()) {
            delete l;
            return nullptr;
        }
        l->autorelease();
        return l;
    }

    bool init() override {
        if (!Layer::init()) return false;
        Size win = Director::shared().getWinSize();

        if (Texture* sky = skyTexture()) {
            Sprite* bg = Sprite::createWithTexture(sky);
            bg->setAnchorPoint({0, 0});
            // The two axes are scaled separately, so the sky fills the window whatever its shape.
            bg->setScale(win.width / bg->getContentSize().width, win.height / bg->getContentSize().height);
            addChild(bg, -10);
        }

        Sprite* ground = Sprite::create(Rect(0, 0, win.width, 60), {70, 130, 60});
        ground->setAnchorPoint({0, 0});
        addChild(ground, -5);

        // The panel in the middle fades down and up forever.
        Sprite* panel = Sprite::create(Rect(0, 0, 180, 110), {250, 240, 210});
        panel->setPosition(win.width / 2, win.height / 2 + 20);
        // The cycle ends at the opacity it started from, so it repeats without a jump.
        panel->runAction(
            RepeatForever::create(Sequence::create({FadeTo::create(1.5f, 40), FadeTo::create(1.5f, 255)})));
        addChild(panel, 0);

        if (Texture* ball = ballTexture()) {
            for (int i = 0; i < 3; ++i) {
                Sprite* b = Sprite::createWithTexture(ball);
                b->setPosition(60.0f + 40.0f * i, 100.0f + 55.0f * i);
                // Higher balls travel less far and take longer: 300 in 1.6 s, 240 in 2.1 s, 180 in
                // 2.6 s. The two moves cancel out, so the ball does not drift over many rounds.
                float run = 300.0f - 60.0f * i, t = 1.6f + 0.5f * i;
                b->runAction(RepeatForever::create(
                    Sequence::create({MoveBy::create(t, {run, 0}), ScaleTo::create(0.2f, 1.2f, 0.8f),
                                      ScaleTo::create(0.2f, 1.0f), MoveBy::create(t, {-run, 0})})));
                addChild(b, 2);
            }
        }

        Label* title = Label::create("Wobbet Adventure", "sample", 28, TextAlign::Center);
        if (title) {
            title->setPosition(win.width / 2, win.height - 30);
            Label* shadow = Label::create("Wobbet Adventure", "sample", 28, TextAlign::Center);
            shadow->setColor({20, 30, 60});
            shadow->setPosition(title->getPosition() + Vec2(1, -1));
            addChild(shadow, 8);
            addChild(title, 9);
        }

        addBlobSheet();
        if (Sprite* blob = Sprite::createWithSpriteFrameName("blob_0.png")) {
            blob->setPosition(win.width / 2, 80);
            Animation* walk = Animation::create();
            // Counting up and back down makes the loop smooth; six steps of 0.1 s give a cycle of
            // 0.6 s.
            for (int i : {0, 1, 2, 3, 2, 1})
                walk->addSpriteFrameWithName("blob_" + std::to_string(i) + ".png");
            walk->setDelayPerUnit(0.1f);
            blob->runAction(RepeatForever::create(Animate::create(walk)));
            addChild(blob, 5, kBlobTag);
        }

        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }

    void onTouchesEnded(const std::vector<Touch*>& touches) override {
        Node* blob = getChildByTag(kBlobTag);
        if (!blob || touches.empty()) return;
        target_ = touches.front()->getLocation();
        // Ends the previous walk first, or two moves would pull the blob to different places. The
        // frame animation does not carry this tag and keeps running.
        blob->stopActionByTag(kMoveTag);
        Action* move = MoveTo::create(0.6f, target_);
        move->setTag(kMoveTag);
        blob->runAction(move);
    }

    void onBackKey() override { Director::shared().end(); }

    // A dashed guide from the blob to the last tap, drawn like an aiming line.
    void draw(RenderQueue& q) override {
        Node* blob = getChildByTag(kBlobTag);
        Vec2 from = blob ? blob->getPosition() : Vec2(240, 80);
        Vec2 to = target_;
        Vec2 d = to - from;
        float len = d.length();
        q.drawLine({8, 8}, {472, 8}, 2, {255, 255, 255, 90});
        // Covers a blob that has reached its target, and keeps the division below away from zero.
        if (len < 1) return;
        Vec2 e = d / len * 6.0f;
        Vec2 c = from;
        // Dashes of 6 with gaps of 6, and a dash is drawn only if it fits whole: a length of 20
        // gives two, a length of 17 gives one.
        for (float s = 0; s + 6 <= len; s += 12, c += e * 2) q.drawLine(c, c + e, 3, {20, 20, 30, 160});
    }

private:
    static constexpr int kBlobTag = 7;
    static constexpr int kMoveTag = 70;
    // The starting value makes the guide visible before the first tap.
    Vec2 target_{360, 240};
};

}  // namespace

bool SampleApplication::launch() {
    Director& d = Director::shared();
    d.setDesignResolution({480, 320}, ResolutionPolicy::NoBorder);
    d.setContentScaleFactor(2.0f);
    d.setAnimationInterval(1.0 / 60);
    Scene* scene = Scene::create();
    SampleLayer* layer = SampleLayer::create();
    if (!scene || !layer) return false;
    scene->addChild(layer, 0, 0);
    d.runWithScene(scene);
    return true;
}

void SampleApplication::enteredBackground() { Director::shared().pause(); }

void SampleApplication::willEnterForeground() { Director::shared().resume(); }

}  // namespace wobbet
