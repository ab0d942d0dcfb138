/*
 * Turns a sprite frame, or a plain coloured rectangle, into what the render queue draws. The
 * factories for textures and frames funnel into createWithSpriteFrame, and a new picture reaches
 * buildQuad, which works out corners and texture coordinates once. Drawing then only applies
 * flips, colour and opacity to that stored quad. A null frame_ is what marks a sprite as
 * untextured.
 */
#include "render/sprite.h"

#include <algorithm>

#include "base/log.h"
#include "core/create.h"
#include "core/director.h"
#include "core/render_queue.h"

namespace wisp {

Sprite* Sprite::create() {
    auto* s = new Sprite;
    return finishCreate(s, s->init());
}

Sprite* Sprite::create(Rect rect, Color3B color) {
    // The new sprite has no frame yet, so setTextureRect just sets the content size.
    Sprite* s = create();
    s->setTextureRect(rect);
    s->setColor(color);
    return s;
}

Sprite* Sprite::create(const std::string& imageName) {
    Texture* t = TextureCache::shared().addImage(imageName);
    return t ? createWithTexture(t) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect({0, 0}, texture->getPixelSize()));
}

Sprite* Sprite::createWithTexture(Texture* texture, Rect rect) {
    return createWithSpriteFrame(SpriteFrame::create(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* s = create();
    s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrame(name));
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    buildQuad();
}

void Sprite::setTexture(Texture* texture) {
    if (texture) setSpriteFrame(SpriteFrame::create(texture, Rect({0, 0}, texture->getPixelSize())));
}

void Sprite::clearPicture() {
    frame_ = nullptr;
    setContentSize({0, 0});
}

void Sprite::setTextureRect(Rect rect) {
    if (frame_) {
        float scale = Director::shared().getContentScaleFactor();
        Rect pixels(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                    rect.size.height * scale);
        // Makes a new frame instead of changing the current one, which other sprites or the cache
        // may share. The new one is upright and untrimmed, whatever the old one was. At scale 2 a
        // 30 x 40 point part becomes 60 x 80 pixels, and buildQuad turns it back into a content
        // size of 30 x 40.
        frame_ = SpriteFrame::create(frame_->getTexture(), pixels);
        buildQuad();
    } else {
        setContentSize(rect.size);
    }
}

// Needs frame_ to be set. The content scale is read here and not when drawing, so the quad keeps
// the scale in force when the picture was set.
void Sprite::buildQuad() {
    float s = Director::shared().getContentScaleFactor();
    Rect r = frame_->getRect();
    Size orig = frame_->getOriginalSize();
    Vec2 off = frame_->getOffset();
    setContentSize(orig / s);

    // The offset runs from the centre of the untrimmed box to the centre of the trimmed picture, y
    // upwards. A 40 x 20 picture in a 100 x 60 original with offset (10, -5) at scale 2 gets left
    // (50 + 10 - 20) / 2 = 20 and bottom (30 - 5 - 10) / 2 = 7.5.
    float left = (orig.width * 0.5f + off.x - r.size.width * 0.5f) / s;
    float bottom = (orig.height * 0.5f + off.y - r.size.height * 0.5f) / s;
    float right = left + r.size.width / s, top = bottom + r.size.height / s;
    corners_[0] = {left, bottom};
    corners_[1] = {right, bottom};
    corners_[2] = {left, top};
    corners_[3] = {right, top};

    Size tex = frame_->getTexture()->getPixelSize();
    float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    // A region larger than its texture stretches the edge texels, as a clamped texture would.
    auto uv = [&](float px, float py) {
        return Vec2(std::clamp(px / tex.width, 0.0f, 1.0f), std::clamp(py / tex.height, 0.0f, 1.0f));
    };
    // w and h are the upright picture's sides, so a turned region is h wide and w tall in the
    // texture.
    if (frame_->isRotated()) {
        // Stored turned clockwise: the picture's left column is the region's top row.
        uvs_[0] = uv(x, y);
        uvs_[1] = uv(x, y + w);
        uvs_[2] = uv(x + h, y);
        uvs_[3] = uv(x + h, y + w);
    } else {
        // Texture y grows downwards, so the bottom corners take y + h.
        uvs_[0] = uv(x, y + h);
        uvs_[1] = uv(x + w, y + h);
        uvs_[2] = uv(x, y);
        uvs_[3] = uv(x + w, y);
    }
}

void Sprite::draw(RenderQueue& queue) {
    Color3B c = getDisplayedColor();
    Color4B color{c.r, c.g, c.b, getDisplayedOpacity()};
    if (color.a == 0) return;
    Size size = getContentSize();
    if (!frame_) {
        if (size.width > 0 && size.height > 0) queue.addRect({{0, 0}, size}, color);
        return;
    }
    Vec2 corners[4];
    // Works on a copy, so the stored corners stay unflipped. Mirroring is about the whole box, not
    // the trimmed picture: in a box 50 wide, edges at 20 and 40 move to 30 and 10.
    for (int i = 0; i < 4; ++i) {
        corners[i] = corners_[i];
        if (flipX_) corners[i].x = size.width - corners[i].x;
        if (flipY_) corners[i].y = size.height - corners[i].y;
    }
    queue.addQuad(frame_->getTexture()->handle(), corners, uvs_, color);
}

}  // namespace wisp
