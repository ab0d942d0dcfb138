/*
 * Helpers for one-shot animations on the tag 0 child of a visual root, and for keeping that root
 * reachable.
 */
#include "objects/object_anim.h"

#include "base/random.h"
#include "render/sprite_frame.h"

#include <cstdio>

namespace object_anim {

void appendFrame(wisp::Animation* animation, const std::string& name, int times) {
    wisp::SpriteFrame* frame = wisp::SpriteFrameCache::shared().getSpriteFrame(name);
    if (!frame) return;
    for (int i = 0; i < times; ++i) animation->addSpriteFrame(frame);
}

wisp::Action* play(wisp::Sprite* sprite, wisp::Animation* animation) {
    if (!sprite) return nullptr;
    wisp::Animate* a = wisp::Animate::create(animation);
    return a ? sprite->runAction(a) : nullptr;
}

wisp::Sprite* heldChild(wisp::Node* sprite, wisp::RefPtr<wisp::Node>& held) {
    // A null `sprite` leaves `held` alone, so the last root is still found.
    if (sprite) held = sprite;
    return animatedChild(held.get());
}

wisp::Sprite* animatedChild(wisp::Node* root) {
    if (!root) return nullptr;
    return dynamic_cast<wisp::Sprite*>(root->getChildByTag(0));
}

// In C++ the remainder takes the dividend's sign: 7 gives 1, -7 gives -1, 8 gives 0.
int randomRemainder() { return wisp::Random::shared().nextI32() % 2; }

void tearDown(wisp::Node* root) {
    if (!root) return;
    // The child is handled first, because emptying the root detaches it.
    if (wisp::Node* child = root->getChildByTag(0)) {
        child->stopAllActions();
        child->removeAllChildren();
    }
    root->stopAllActions();
    root->removeAllChildren();
}

}  // namespace object_anim
