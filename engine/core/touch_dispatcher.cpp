/*
 * Routes touches and keys to the layers of a scene, front to back. A new touch is first offered to
 * the one-by-one layers; those that claim it are remembered with it and get its later phases
 * directly. Touches that nobody swallowed then go as one list to the all-at-once layers. The
 * record of a touch lives from Began until Ended, Cancelled or reset().
 */
#include "core/touch_dispatcher.h"

#include "core/scene.h"

#include <algorithm>

namespace wisp {

namespace {

// Layers able to take input, in drawing order; callers walk it backwards (front first).
void collect(Node* node, std::vector<RefPtr<Layer>>& out) {
    // An invisible or stopped node hides its whole subtree from input.
    if (!node->isVisible() || !node->isRunning()) return;
    const auto& kids = node->getChildren();
    std::size_t i = 0;
    // Children are sorted by z-order, so this loop takes those drawn beneath the node. A layer
    // with child layers at z -1 and 2 yields child -1, itself, child 2.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collect(kids[i], out);
    if (auto* layer = dynamic_cast<Layer*>(node)) out.emplace_back(layer);
    for (; i < kids.size(); ++i) collect(kids[i], out);
}

// Asked again before each touch callback, because an earlier callback may have removed or disabled
// the layer.
bool canTouch(Layer* l) { return l->isRunning() && l->isTouchEnabled(); }

}  // namespace

void TouchDispatcher::dispatch(Scene* scene, TouchPhase phase, const std::vector<TouchInput>& inputs) {
    // Holds references, so a layer removed by a callback stays alive until the dispatch is over.
    std::vector<RefPtr<Layer>> layers;
    if (scene) collect(scene, layers);
    std::reverse(layers.begin(), layers.end());

    std::vector<RefPtr<Touch>> keep;  // touches stay alive until every layer has seen them
    std::vector<Touch*> forAll;
    std::vector<std::vector<RefPtr<Layer>>> claims;  // per delivered touch, for moved/ended
    std::vector<int> finished;

    for (const TouchInput& in : inputs) {
        if (phase == TouchPhase::Began) {
            if (touches_.count(in.id)) continue;  // a finger cannot go down twice
            Live live;
            live.touch = new Touch;
            live.touch->release();  // RefPtr holds the only reference
            live.touch->id_ = in.id;
            live.touch->location_ = live.touch->previous_ = live.touch->start_ = in.location;
            for (auto& l : layers) {
                if (!canTouch(l) || l->getTouchMode() != TouchMode::OneByOne) continue;
                if (l->onTouchBegan(live.touch)) {
                    // A claim without swallowing lets layers further back claim the same touch, so
                    // it can have several owners.
                    live.claimedBy.push_back(l);
                    if (l->isSwallowsTouches()) {
                        live.swallowed = true;
                        break;
                    }
                }
            }
            // Swallowing also keeps the touch from all-at-once layers, even those in front of the
            // swallowing layer, and in its later phases too.
            if (!live.swallowed) forAll.push_back(live.touch);
            keep.push_back(live.touch);
            touches_.emplace(in.id, std::move(live));
            continue;
        }
        auto it = touches_.find(in.id);
        // Ignores fingers with no record, such as those still down when reset() was called.
        if (it == touches_.end()) continue;
        Live& live = it->second;
        Touch* t = live.touch;
        t->previous_ = t->location_;
        t->location_ = in.location;
        keep.push_back(live.touch);
        // Copied because a callback may call reset(), which destroys the record `live` refers to;
        // `keep` holds the touch itself for the same reason.
        auto claimedBy = live.claimedBy;
        bool swallowed = live.swallowed;
        if (phase != TouchPhase::Moved) finished.push_back(in.id);
        for (auto& l : claimedBy) {
            if (!canTouch(l)) continue;
            if (phase == TouchPhase::Moved)
                l->onTouchMoved(t);
            else if (phase == TouchPhase::Ended)
                l->onTouchEnded(t);
            else
                l->onTouchCancelled(t);
        }
        if (!swallowed) forAll.push_back(t);
    }
    // Erasing by id does no harm if a callback has already cleared the map.
    for (int id : finished) touches_.erase(id);

    if (forAll.empty()) return;
    for (auto& l : layers) {
        if (!canTouch(l) || l->getTouchMode() != TouchMode::AllAtOnce) continue;
        switch (phase) {
            case TouchPhase::Began:
                l->onTouchesBegan(forAll);
                break;
            case TouchPhase::Moved:
                l->onTouchesMoved(forAll);
                break;
            case TouchPhase::Ended:
                l->onTouchesEnded(forAll);
                break;
            case TouchPhase::Cancelled:
                l->onTouchesCancelled(forAll);
                break;
        }
    }
}

namespace {

// Every keypad-enabled layer of `scene`, front first, gets `key`.
void dispatchKey(Scene* scene, void (Layer::*key)()) {
    std::vector<RefPtr<Layer>> layers;
    if (scene) collect(scene, layers);
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if ((*it)->isRunning() && (*it)->isKeypadEnabled()) (it->get()->*key)();
}

}  // namespace

void TouchDispatcher::dispatchBackKey(Scene* scene) { dispatchKey(scene, &Layer::onBackKey); }

void TouchDispatcher::dispatchPauseKey(Scene* scene) { dispatchKey(scene, &Layer::onPauseKey); }

// Forgets all touches without telling their layers; no ended or cancelled call follows.
void TouchDispatcher::reset() { touches_.clear(); }

// An id with no record gives a default Vec2, which callers can't tell from a real touch at that
// point.
Vec2 TouchDispatcher::location(int id) const {
    auto it = touches_.find(id);
    return it == touches_.end() ? Vec2() : it->second.touch->getLocation();
}

}  // namespace wisp
