/*
 * Drives a star through its idle, broken and eaten animations and reads back which pictures its
 * child sprite shows. The fixture creates the star, holds a reference and dresses it in the scene,
 * so animateStar() and the two endings act on a child that advances as frames are run. The endings
 * exclude each other: the first one called sets finished, and the parametrised cases try both
 * orders.
 */
#include "objects/game_star.h"
#include "object_stage.h"

namespace objects1_test {
namespace {

class StarTest : public ObjectStage {
protected:
    void SetUp() override {
        ObjectStage::SetUp();
        star = GameStar::create(4);
        ASSERT_NE(star, nullptr);
        star->retain();
        child = dress(star);
    }
    void TearDown() override {
        // A test that releases the star itself must set the pointer to null, or it would be
        // released twice here.
        if (star) star->release();
        ObjectStage::TearDown();
    }
    GameStar* star = nullptr;
    wisp::Sprite* child = nullptr;
};

TEST_F(StarTest, IdlesOnItsFirstFrameUntilTouched) {
    EXPECT_EQ(star->index, 4);
    EXPECT_EQ(GameStar::create()->index, -1);
    star->animateStar();
    auto seen = watch(child, 90);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "stars_00000.png");
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);  // still looping after 1.5 s
    EXPECT_FALSE(star->eaten || star->broken || star->finished);
}

struct StarCase {
    const char* name;
    void (*first)(GameStar*);
    void (*second)(GameStar*);
    std::vector<std::string> frames;
};

void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

void breakIt(GameStar* s) { s->animateBroken(); }
void eatIt(GameStar* s) { s->animateAte(); }

class StarEnds : public StarTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarEnds, TheFirstEndingWinsAndPlaysOnce) {
    const StarCase& c = GetParam();
    star->animateStar();
    runner_.runFrames(4);
    c.first(star);
    EXPECT_TRUE(star->finished);
    auto seen = watch(child, 5);
    c.second(star);  // too late: the star is already finished
    auto rest = watch(child, 60);
    // The lists are joined without merging, so a picture on show across the split would appear
    // twice; the split after 5 frames has to fall on a picture change.
    seen.insert(seen.end(), rest.begin(), rest.end());
    EXPECT_EQ(namesOf(seen), c.frames);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);  // no idle loop after the end
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarEnds,
    ::testing::Values(StarCase{"BrokenThenEaten", breakIt, eatIt, range("stars_broken_%05d.png", 0, 5)},
                      StarCase{"EatenThenBroken", eatIt, breakIt, range("stars_%05d.png", 2, 20)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(StarTest, NoSpriteNoIdleLoop) {
    wisp::Node* root = star->sprite;
    star->sprite = nullptr;
    star->animateStar();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    star->sprite = root;
}

TEST_F(StarTest, AFreedStarTakesItsIdleLoopWithIt) {
    star->animateStar();
    runner_.runFrames(2);
    star->sprite = nullptr;
    star->release();
    star = nullptr;
    // The child outlives the star because its root is held by the scene, so its actions can still
    // be counted after the release.
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    runner_.runFrames(30);
}

}  // namespace
}  // namespace objects1_test
