/*
 * Moves a sprite by a fixed step on each scheduled update and works out its reduced hit rectangle.
 */
#include "objects/simple_anim_object.h"

#include "core/create.h"

SimpleAnimObject* SimpleAnimObject::create() {
    auto* o = new SimpleAnimObject();
    return wisp::finishCreate(o, o->init());
}

bool SimpleAnimObject::init() {
    if (!Sprite::init()) return false;
    scheduleUpdate();
    return true;
}

void SimpleAnimObject::update(float) {
    if (velocity.x == 0 && velocity.y == 0) return;
    setPosition(getPosition() + velocity);
}

wisp::Rect SimpleAnimObject::rect() const {
    wisp::Size s = getContentSize();
    // A 40 by 20 sprite at scale 1 and position (100, 100) gives (90, 95, 20, 10).
    float w = s.width * getScaleX() * 0.5f;
    float h = s.height * getScaleY() * 0.5f;
    wisp::Vec2 p = getPosition();
    return wisp::Rect(p.x - w * 0.5f, p.y - h * 0.5f, w, h);
}
