// TransitionFade: replaces the running scene through a colour.
//
// Passed to Director::replaceScene. For its first half the outgoing scene is
// drawn under a cover whose opacity rises to full; for the second half the
// incoming scene is drawn under a cover that clears again. Both scenes run
// (their actions and callbacks advance) during the fade: the incoming scene
// enters when the fade starts, the outgoing one exits and is cleaned up
// when it ends. While the fade runs, the director's running scene is the
// transition itself, which has no children (so no child with tag 0); from the
// frame after it ends the incoming scene is the running scene. Input goes to
// no layer during the fade.
#pragma once

#include "core/scene.h"

namespace wisp {

class TransitionFade : public Scene {
public:
    /// A fade of `seconds` to `incoming` through `color`; null if `incoming` is null.
    static TransitionFade* create(float seconds, Scene* incoming, Color3B color = {0, 0, 0});

    /// The scene faded to (null once handed over).
    Scene* getIncomingScene() const { return in_; }
    /// The scene faded from (null once it has exited).
    Scene* getOutgoingScene() const { return out_; }
    /// Length of the whole fade, seconds.
    float getDuration() const { return duration_; }
    /// Fraction of the fade done, 0..1.
    float getProgress() const;

    void update(float dt) override;
    void visit(RenderQueue& queue, const AffineTransform& parentToWindow, uint8_t parentOpacity,
               Color3B parentColor) override;
    void onExit() override;
    void cleanup() override;

private:
    friend class Director;
    TransitionFade() = default;
    /// Becomes the running scene: `outgoing` (may be null) keeps running, the incoming scene enters.
    void begin(Scene* outgoing);
    /// Ends the fade now: the outgoing scene exits; returns the incoming scene, still running.
    RefPtr<Scene> finish();

    RefPtr<Scene> in_, out_;
    float duration_ = 0;
    double elapsed_ = 0;
    Color3B color_;
    bool handedOver_ = false;
};

}  // namespace wisp
