/*
 * Checks that log lines can be captured with their exact text, and that the shared random
 * generator repeats its output for a given seed and keeps to its range.
 */
#include "base/log.h"
#include "base/random.h"

#include <gtest/gtest.h>

#include <string>

TEST(Log, CaptureSeesLinesAndAssertFormat) {
    wisp::LogCapture outer;
    {
        wisp::LogCapture inner;
        wisp::logLine("Level %d > %s", 1, "1st Instruction: Point Tap");
        wisp::logAssert(true, "never printed");
        wisp::logAssert(false, "'Objects' object group not found");
        ASSERT_EQ(inner.lines().size(), 2u);
        EXPECT_EQ(inner.lines()[0], "Level 1 > 1st Instruction: Point Tap");
        EXPECT_EQ(inner.lines()[1], "Assert failed: 'Objects' object group not found");
    }
    // The inner capture took its lines for itself, so the outer one starts empty and sees only
    // what is logged from here on.
    EXPECT_TRUE(outer.lines().empty());
    std::string longText(2000, 'x');
    wisp::logLine("%s", longText.c_str());
    ASSERT_EQ(outer.lines().size(), 1u);
    EXPECT_EQ(outer.lines()[0].size(), 2000u);
}

TEST(Random, SameSeedRepeatsAndRangeStaysInside) {
    auto& r = wisp::Random::shared();
    r.seed(42);
    uint32_t a = r.nextU32(), b = r.nextU32();
    r.seed(42);
    EXPECT_EQ(r.nextU32(), a);
    EXPECT_EQ(r.nextU32(), b);
    bool seen[4] = {};
    for (int i = 0; i < 1000; ++i) {
        int v = r.range(0, 3);
        // These bounds are asserted before v is used as an index into the four flags.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen[v] = true;
        float f = r.nextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
    EXPECT_EQ(r.range(5, 5), 5);
    // With the bounds reversed, the result is the first argument.
    EXPECT_EQ(r.range(5, 2), 5);
}
