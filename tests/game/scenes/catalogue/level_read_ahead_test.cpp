// Levels left under their cover while their art is still being decoded ahead:
// the next level drops what the last one read and never used, and the level
// started again still builds whole. Under the thread sanitizer it also drives
// the workers' hand-over while scenes come and go.
#include "stagemap_fixture.h"

#include "render/sprite_frame.h"
#include "render/texture.h"
#include "scenes/catalogue/level_classes.h"

namespace stagemap_test {
namespace {

class LevelReadAhead : public StageMapTest {
protected:
    template <class Level>
    Level* show() {
        wisp::Scene* scene = Level::scene();
        auto* level = dynamic_cast<Level*>(scene->getChildByTag(0));
        EXPECT_NE(level, nullptr);
        if (wisp::Director::shared().getRunningScene())
            wisp::Director::shared().replaceScene(scene);
        else
            wisp::Director::shared().runWithScene(scene);
        return level;
    }
};

TEST_F(LevelReadAhead, ALevelLeftWhileItsArtIsDecodedLeavesTheNextWhole) {
    // Frames the first level runs under its cover before it is left (runScene comes at 72).
    for (int frames : {0, 1, 4, 20, 60}) {
        SCOPED_TRACE("left after " + std::to_string(frames) + " frames");
        wisp::SpriteFrameCache::shared().removeAll();
        wisp::TextureCache::shared().removeAll();

        show<Level_s2_l01>();
        runner_->runFrames(frames);
        show<Level_s3_l01>();
        runner_->runFrames(frames / 2);
        auto* level = show<Level_s1_l01>();
        runner_->runFrames(90);
        ASSERT_NE(level, nullptr);
        EXPECT_NE(level->tiledMap, nullptr);
        EXPECT_NE(level->hero, nullptr);
        EXPECT_EQ(wisp::TextureCache::shared().prefetchedCount(), 0u) << "read ahead but never used";
    }
}

}  // namespace
}  // namespace stagemap_test
