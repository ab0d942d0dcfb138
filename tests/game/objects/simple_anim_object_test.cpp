/*
 * Checks that rect() gives a box half the scaled content size, centred on the position, and that a
 * running object moves by its velocity once per frame whatever the frame's length. The rectangle
 * cases need no scene, while the drift cases add the object to a running one and let the runner
 * step it.
 */
#include "objects/simple_anim_object.h"
#include "object_stage.h"

namespace objects1_test {
namespace {

struct RectCase {
    wisp::Size content;
    float scaleX, scaleY;
    wisp::Vec2 position;
    wisp::Rect expected;
};

TEST(SimpleAnimObjectRect, IsHalfTheScaledSizeCentredOnThePosition) {
    // First row: 40 x 20 at scale 1 halves to 20 x 10, and the origin is 100 - 10 = 90 and 50 - 5
    // = 45. The last row has unequal scales, so mixing up the two axes would show.
    const RectCase cases[] = {
        {{40, 20}, 1, 1, {100, 50}, {90, 45, 20, 10}},
        {{40, 20}, 2, 2, {0, 0}, {-20, -10, 40, 20}},
        {{40, 20}, 0.5f, 0.5f, {-10, 10}, {-15, 7.5f, 10, 5}},
        {{40, 20}, 0, 0, {7, 9}, {7, 9, 0, 0}},  // badges start at scale 0
        {{0, 0}, 1, 1, {3, 4}, {3, 4, 0, 0}},
        {{40, 20}, 2, 1, {0, 0}, {-20, -5, 40, 10}},
    };
    for (const RectCase& c : cases) {
        SimpleAnimObject* o = SimpleAnimObject::create();
        o->setContentSize(c.content);
        o->setScale(c.scaleX, c.scaleY);
        o->setPosition(c.position);
        wisp::Rect r = o->rect();
        SCOPED_TRACE(testing::Message()
                     << c.content.width << "x" << c.content.height << " at scale " << c.scaleX);
        EXPECT_FLOAT_EQ(r.origin.x, c.expected.origin.x);
        EXPECT_FLOAT_EQ(r.origin.y, c.expected.origin.y);
        EXPECT_FLOAT_EQ(r.size.width, c.expected.size.width);
        EXPECT_FLOAT_EQ(r.size.height, c.expected.size.height);
    }
    wisp::AutoreleasePool::current().drain();
}

TEST(SimpleAnimObject, StartsWithNoKindNoDrift) {
    SimpleAnimObject* o = SimpleAnimObject::create();
    EXPECT_EQ(o->indicatorKind, -1);
    EXPECT_EQ(o->velocity, wisp::Vec2(0, 0));
    EXPECT_FLOAT_EQ(o->spin, 0.0f);
    wisp::AutoreleasePool::current().drain();
}

using SimpleAnimObjectStage = ObjectStage;

TEST_F(SimpleAnimObjectStage, DriftsByItsVelocityOncePerUpdate) {
    SimpleAnimObject* o = SimpleAnimObject::create();
    o->setPosition(10, 20);
    o->velocity = {2, -1};
    scene_->addChild(o);
    runner_.runFrames(3);
    // Three frames: 10 + 3 * 2 = 16 and 20 - 3 * 1 = 17.
    EXPECT_EQ(o->getPosition(), wisp::Vec2(16, 17));
}

TEST(SimpleAnimObjectSteps, DriftDoesNotDependOnTheFrameTime) {
    wisp::HeadlessOptions opts = quiet();
    // Three frames now cover 0.15 s, so a drift scaled by time would not reach (3, 3). The test
    // builds its own runner because ObjectStage fixes its options to quiet().
    opts.step = 1.0f / 20;
    wisp::HeadlessRunner runner(opts);
    wisp::Scene* scene = wisp::Scene::create();
    wisp::Director::shared().runWithScene(scene);
    SimpleAnimObject* o = SimpleAnimObject::create();
    o->velocity = {1, 1};
    scene->addChild(o);
    runner.runFrames(3);
    EXPECT_EQ(o->getPosition(), wisp::Vec2(3, 3));
}

}  // namespace
}  // namespace objects1_test
