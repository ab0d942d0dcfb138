/*
 * Checks the two markers that show a spot in the level: one follows an aim until it completes, the
 * other jumps to a tap and plays a short animation. Both are placed with a hidden root sprite and
 * a static body, then given positions in points, which must come out on the body in metres, at 42
 * points to the metre.
 */
#include "object_stage.h"
#include "objects/game_pointer.h"
#include "objects/game_shoot_marker.h"

namespace objects1_test {
namespace {

class MarkerTest : public ObjectStage {
protected:
    template <class T>
    T* place(T* o) {
        keep.push_back(o);
        wisp::Sprite* c = dress(o);
        o->sprite->setVisible(false);
        o->body = world.CreateBody(&o->bodyDef);  // static, no fixture: only a place
        child = c;
        return o;
    }
    // Declared before keep, so the held objects are released first and the world with their bodies
    // is destroyed after them.
    b2World world{b2Vec2(0, 0)};
    std::vector<wisp::RefPtr<GameObject>> keep;
    wisp::Sprite* child = nullptr;
};

TEST_F(MarkerTest, ShootMarkerShowsWhereTheAimIsAndHidesAfter) {
    GameShootMarker* m = place(GameShootMarker::create());
    m->updatePosition({84, 126}, 0.5f);
    EXPECT_TRUE(m->sprite->isVisible());
    EXPECT_FLOAT_EQ(m->body->GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(m->body->GetPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(m->body->GetAngle(), 0.5f);
    m->updateCompleted();
    EXPECT_FALSE(m->sprite->isVisible());
    m->updateCompleted();
    EXPECT_FALSE(m->sprite->isVisible());

    GameShootMarker* bare = GameShootMarker::create();  // before the level gave it a body and image
    bare->updatePosition({1, 1}, 0);
    bare->updateCompleted();
}

TEST_F(MarkerTest, PointerJumpsToTheTapAndPlaysItsFramesOnce) {
    GamePointer* p = place(GamePointer::create());
    p->resetAnimation({420, 210});
    EXPECT_TRUE(p->sprite->isVisible());
    EXPECT_FLOAT_EQ(p->body->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(p->body->GetPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(p->body->GetAngle(), 0.0f);

    auto seen = watch(child, 30);  // 12 frames of 0.021 s take 15 steps
    EXPECT_EQ(namesOf(seen), range("char_pointer%04d.png", 1, 10));
    int beforeLast = 0;
    // The last picture is left out since it stays until the watch ends; the nine before it should
    // last 9 * 0.021 * 60 = 11.34 steps, so 11 or 12 pass.
    for (size_t i = 0; i + 1 < seen.size(); ++i) beforeLast += seen[i].second;
    EXPECT_NEAR(beforeLast, 9 * 0.021 * 60, 1.0);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(MarkerTest, ASecondTapRestartsThePointer) {
    GamePointer* p = place(GamePointer::create());
    p->resetAnimation({42, 42});
    runner_.runFrames(8);  // 0.133 s into frames of 0.021 s
    // 0.133 / 0.021 is about 6.3, so six frames have passed and the seventh is showing.
    EXPECT_EQ(shown(child), "char_pointer0007.png");
    p->resetAnimation({84, 84});
    runner_.runFrames(1);
    EXPECT_EQ(shown(child), "char_pointer0001.png");
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(p->body->GetPosition().x, 2.0f);
}

}  // namespace
}  // namespace objects1_test
