/*
 * Checks that two kinds of decoration pick their artwork and frame delay from small fixed sets,
 * and that they then repeat the artwork without end. A single helper creates an object, keeps it
 * alive, gives it a child sprite and starts its animation; both tests work from the variant, delay
 * and child it returns. The choice varies from object to object, so one test draws many and
 * compares the sets of values seen, while the other draws until both artworks have been watched.
 */
#include "object_stage.h"
#include "objects/game_power_obj.h"
#include "objects/game_seawave_obj.h"

#include <cmath>
#include <set>

namespace objects1_test {
namespace {

// firstArt and firstDelays belong to variant 0; the other variants share the second pair.
struct DecorationCase {
    const char* name;
    const char* firstArt;
    const char* secondArt;
    int lastFrame;
    std::set<int> firstDelays;  // hundredths of a second
    std::set<int> secondDelays;
};

void PrintTo(const DecorationCase& c, std::ostream* os) { *os << c.name; }

int hundredths(float seconds) { return static_cast<int>(std::lround(seconds * 100.0f)); }

class DecorationTest : public ObjectStage, public ::testing::WithParamInterface<DecorationCase> {
protected:
    /// Makes a decoration of the case's class, dressed and animated; returns {variant, delay, child}.
    template <class T>
    std::tuple<int, float, wisp::Sprite*> make() {
        T* o = T::create(7);
        EXPECT_EQ(o->index, 7);
        // Holds a reference beyond this call, so the returned child stays usable while the test
        // watches it.
        keep.push_back(o);
        wisp::Sprite* c = dress(o);
        o->animatePowerObj();
        return {o->variant, o->frameDelay, c};
    }
    std::tuple<int, float, wisp::Sprite*> makeCase() {
        return std::string(GetParam().name) == "Power" ? make<GamePowerObj>() : make<GameSeawaveObj>();
    }
    std::vector<wisp::RefPtr<GameObject>> keep;
};

TEST_P(DecorationTest, VariantAndFrameDelayStayWithinTheirSets) {
    const DecorationCase& c = GetParam();
    std::set<int> variants, firstSeen, secondSeen;
    // If the three variants and three delays were equally likely, each delay of variant 0 would
    // turn up in one draw out of nine, and 200 draws would practically never miss one.
    for (int i = 0; i < 200; ++i) {
        auto [variant, delay, child] = makeCase();
        variants.insert(variant);
        (variant == 0 ? firstSeen : secondSeen).insert(hundredths(delay));
        // Rounding alone would hide a delay such as 0.034, so the value itself must lie on a whole
        // hundredth.
        EXPECT_NEAR(delay * 100.0f, static_cast<float>(hundredths(delay)), 1e-3f);
    }
    EXPECT_EQ(variants, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(firstSeen, c.firstDelays);
    EXPECT_EQ(secondSeen, c.secondDelays);
}

TEST_P(DecorationTest, LoopsItsArtworkForeverAtItsDelay) {
    const DecorationCase& c = GetParam();
    bool seenFirst = false, seenSecond = false;
    for (int i = 0; i < 50 && !(seenFirst && seenSecond); ++i) {
        auto [variant, delay, child] = makeCase();
        bool& done = variant == 0 ? seenFirst : seenSecond;
        if (done) continue;
        done = true;
        auto pass = range(variant == 0 ? c.firstArt : c.secondArt, 0, c.lastFrame);
        std::set<std::string> artwork(pass.begin(), pass.end());
        float passSteps = delay * static_cast<float>(pass.size()) * 60.0f;
        // Two and a half passes end in the middle of the third, which gives exactly two wraps. Six
        // pictures at 0.03 s take 10.8 steps a pass, so 27 steps are watched.
        auto seen = watch(child, static_cast<int>(passSteps * 2.5f));
        // At 1/60 s a 0.02 s frame may fall between two steps: check the artwork and the wraps.
        int wraps = 0;
        for (size_t k = 0; k < seen.size(); ++k) {
            EXPECT_TRUE(artwork.count(seen[k].first)) << seen[k].first;
            // The numbers in the names are padded with zeros, so a name that sorts before the
            // previous one means the loop has started over.
            if (k > 0 && seen[k].first < seen[k - 1].first) ++wraps;
        }
        EXPECT_EQ(seen.front().first, pass.front());
        EXPECT_EQ(wraps, 2) << pass.front() << " at " << delay << " s per frame";
    }
    EXPECT_TRUE(seenFirst && seenSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecorationTest,
    ::testing::Values(DecorationCase{"Power",
                                     "senseArea_power_typeA_%05d.png",
                                     "senseArea_power_typeB_%05d.png",
                                     5,
                                     {2, 3, 4},
                                     {3, 4, 5}},
                      DecorationCase{
                          "Seawave", "wave5_%05d.png", "wave6_%05d.png", 50, {6, 7, 8}, {6, 7, 8}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace objects1_test
