// Shared set-up for scene-graph tests: a fresh director with no device, a
// scene that is running, and a frame stepper at 1/60 s.
#pragma once

#include "core/director.h"
#include "core/layer.h"
#include "core/scene.h"

#include <gtest/gtest.h>

namespace wisp::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        liveAtStart_ = Ref::liveCount();
        scene_ = Scene::create();
        Director::shared().runWithScene(scene_);
    }
    void TearDown() override {
        scene_ = nullptr;
        Director::shared().reset();
        EXPECT_EQ(Ref::liveCount(), liveAtStart_) << "objects leaked";
    }
    /// Runs `n` frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::shared().mainLoop(kFrame);
    }
    Scene* scene() { return scene_; }

    long liveAtStart_ = 0;
    Scene* scene_ = nullptr;
};

}  // namespace wisp::test
