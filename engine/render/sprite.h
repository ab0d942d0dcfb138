// Sprite: a node that shows a picture.
//
// Three kinds, one class:
//   - from a texture (the whole image, or a rectangle of it in pixels);
//   - from a sprite frame (see sprite_frame.h: rotated and trimmed frames are
//     drawn upright at their untrimmed place);
//   - untextured: a plain rectangle of the node's colour, its size given in
//     points by `setTextureRect`.
// The sprite's content size is the picture's untrimmed size in points; the
// anchor defaults to the centre. Flipping mirrors the picture inside that
// box. Colour tints the picture (multiplied), opacity fades it; both cascade
// from the parents.
#pragma once

#include "core/node.h"
#include "render/sprite_frame.h"

#include <string>

namespace wisp {

class Sprite : public Node {
public:
    /// An untextured sprite with an empty rectangle.
    static Sprite* create();
    /// An untextured sprite of `rect` (points; only the size matters) in `color`.
    static Sprite* create(Rect rect, Color3B color);
    /// The whole image asset `name` (through the texture cache); null when it cannot load.
    static Sprite* create(const std::string& imageName);
    /// The whole of `texture`; null without one.
    static Sprite* createWithTexture(Texture* texture);
    /// `rect` in texture pixels.
    static Sprite* createWithTexture(Texture* texture, Rect rect);
    /// Shows `frame`; null without one.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// The frame of that name from the sprite-frame cache; null when it is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;

    /// Shows `frame` (null is ignored); the content size becomes the frame's untrimmed size.
    void setSpriteFrame(SpriteFrame* frame);
    /// Shows the whole of `texture` (null is ignored).
    void setTexture(Texture* texture);
    /// The frame shown, null for an untextured sprite.
    SpriteFrame* getSpriteFrame() const { return frame_; }
    /// The texture drawn from, or null.
    Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    /// Shows this part of the texture, in points (texture pixels / content scale); a part larger
    /// than the texture stretches its edges. Untextured: the rectangle's size in points.
    void setTextureRect(Rect rect);
    /// Mirrors the picture left to right inside its box.
    void setFlipX(bool flip) { flipX_ = flip; }
    /// Mirrors the picture top to bottom inside its box.
    void setFlipY(bool flip) { flipY_ = flip; }
    /// Whether mirrored left to right.
    bool isFlipX() const { return flipX_; }
    /// Whether mirrored top to bottom.
    bool isFlipY() const { return flipY_; }

    void draw(RenderQueue& queue) override;

protected:
    /// Drops the picture: the sprite becomes untextured with size 0 x 0.
    void clearPicture();

private:
    void buildQuad();

    RefPtr<SpriteFrame> frame_;
    bool flipX_ = false, flipY_ = false;
    Vec2 corners_[4];  // trimmed picture in node space: bottom-left, bottom-right, top-left, top-right
    Vec2 uvs_[4];
};

}  // namespace wisp
