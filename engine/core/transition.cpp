/*
 * Keeps two scenes alive for the length of a fade and draws one of them under a coloured cover.
 * begin() starts the fade, update() adds up time and asks the director once to take the incoming
 * scene, and finish() exits the old scene and gives the new one away. onExit() and cleanup() deal
 * with whichever scenes are still held, as when the fade is dropped midway.
 */
#include "core/transition.h"

#include "base/log.h"
#include "core/create.h"
#include "core/director.h"
#include "core/render_queue.h"

#include <algorithm>

namespace wisp {

TransitionFade* TransitionFade::create(float seconds, Scene* incoming, Color3B color) {
    if (!incoming) {
        logLine("TransitionFade: no incoming scene");
        return nullptr;
    }
    auto* t = new TransitionFade;
    t->in_ = incoming;
    t->duration_ = std::max(0.0f, seconds);
    t->color_ = color;
    return finishCreate(t, t->init());
}

float TransitionFade::getProgress() const {
    // A fade of no length counts as done, which also avoids dividing by zero.
    if (duration_ <= 0) return 1;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionFade::begin(Scene* outgoing) {
    // Fading a scene into itself: there is nothing to leave.
    out_ = outgoing == in_.get() ? nullptr : outgoing;
    scheduleUpdate();
    onEnter();
    // A scene that fades into itself is already running and must not enter twice.
    if (in_ && !in_->isRunning()) in_->onEnter();
}

RefPtr<Scene> TransitionFade::finish() {
    if (out_) {
        out_->onExit();
        out_->cleanup();
        out_ = nullptr;
    }
    handedOver_ = true;
    // Giving the reference away keeps a later onExit() or cleanup() of the transition from ending
    // the scene that was handed over.
    return std::move(in_);
}

void TransitionFade::update(float dt) {
    elapsed_ += dt;
    if (!handedOver_ && elapsed_ >= duration_ && in_) {
        handedOver_ = true;
        Director::shared().replaceScene(in_);
    }
}

void TransitionFade::visit(RenderQueue& queue, const AffineTransform& parentToWindow, uint8_t parentOpacity,
                           Color3B parentColor) {
    float p = getProgress();
    Scene* shown = p < 0.5f ? out_.get() : in_.get();
    // At progress 0.25 the cover is 0.5 (alpha 128) over the old scene; at 0.5 it is 1 (alpha
    // 255), which hides the swap; at 0.75 it is 0.5 again, over the new scene.
    float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    if (shown) shown->visit(queue, parentToWindow, parentOpacity, parentColor);
    queue.setTransform(parentToWindow);
    Rect area = Director::shared().getVisibleRect();
    auto alpha = static_cast<uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255.0f + 0.5f);
    queue.addRect(area, {color_.r, color_.g, color_.b, alpha});
}

void TransitionFade::onExit() {
    Scene::onExit();
    if (out_ && out_->isRunning()) out_->onExit();
    if (in_ && in_->isRunning()) in_->onExit();
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    if (out_) out_->cleanup();
    if (in_) in_->cleanup();
    out_ = nullptr;
    in_ = nullptr;
}

}  // namespace wisp
